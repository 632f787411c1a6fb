// The shop counter's page: the list being built, the template and its
// controls, the preview and the downloads. Every label is made by the
// program itself, through the server's /api/ requests; this only keeps the
// rows and the controls.
'use strict';
(() => {
  const token = new URLSearchParams(location.search).get('t') || '';
  const $ = (id) => document.getElementById(id);
  const rows = [];  // {text, qty, caption, refusal, warned}
  let templates = [];

  function post(path, body) {
    return fetch(path, {method: 'POST', headers: {'X-Labelgen-Token': token}, body});
  }

  function sheetName() {
    // A search that finds nothing is sent as it is: the program says why it takes no such template.
    return $('custom').value.trim() || $('template').value || $('template-search').value.trim() || 'a4-3x7';
  }

  // The controls as the server's fields; the rows refused stay out of the sheet.
  function fields(withRows) {
    const f = new URLSearchParams();
    f.set('sheet', sheetName());
    f.set('start', $('start').value || '1');
    f.set('copies', $('copies').value || '1');
    f.set('outline', $('outline').checked ? '1' : '0');
    f.set('shift_right', $('shift-right').value || '0');
    f.set('shift_down', $('shift-down').value || '0');
    f.set('allow_invalid', $('allow-invalid').checked ? '1' : '0');
    f.set('printer', $('printer').value);
    for (const row of withRows) { f.append('isbn', row.text); f.append('qty', String(row.qty)); }
    return f;
  }
  const taken = () => rows.filter((row) => row.caption !== undefined && !row.refusal);

  function showMessages(lines, list = $('messages')) {
    list.replaceChildren(...lines.map((line) => { const li = document.createElement('li'); li.textContent = line; return li; }));
  }

  function render() {
    const body = $('rows').tBodies[0];
    body.replaceChildren(...rows.map((row, index) => {
      const tr = document.createElement('tr');
      if (row.refusal) tr.className = 'refused'; else if (row.warned) tr.className = 'warned';
      const cell = (text, cls) => { const td = document.createElement('td'); td.textContent = text; if (cls) td.className = cls; tr.append(td); return td; };
      cell(row.text, 'number');
      cell(row.caption === undefined ? '…' : row.caption, 'caption');
      const qty = document.createElement('input');
      Object.assign(qty, {type: 'number', min: 0, max: 999, value: row.qty});
      qty.className = 'qty';
      qty.addEventListener('change', () => {
        const value = Math.max(0, Math.min(999, parseInt(qty.value, 10) || 0));
        row.qty = value; qty.value = value; refresh();
      });
      cell('').append(qty);
      cell(row.refusal ? '✗ ' + row.refusal : row.warned ? '⚠ aviso: no es un número válido' : row.caption === undefined ? '' : '✓', 'state');
      const remove = document.createElement('button');
      remove.type = 'button'; remove.textContent = 'Quitar'; remove.title = 'Quitar esta fila';
      remove.addEventListener('click', () => { rows.splice(index, 1); render(); refresh(); });
      cell('').append(remove);
      return tr;
    }));
  }

  // The program's verdict on each row given, for the template chosen.
  async function judge(which) {
    if (which.length === 0) return;
    const answer = await post('api/rows', fields(which.map((row) => ({text: row.text, qty: 1}))));
    if (!answer.ok) return;
    const verdicts = await answer.json();
    which.forEach((row, i) => Object.assign(row, verdicts[i]));
    render();
    refresh();
  }

  function scan(text) {
    text = text.trim();
    if (!text) return;
    const found = rows.find((row) => row.text === text);
    if (found) { found.qty = Math.min(999, found.qty + 1); render(); refresh(); return; }
    const row = {text, qty: 1};
    rows.push(row);
    render();
    judge([row]);
  }

  async function readList(file) {
    if (!file) return;
    const form = new FormData();
    for (const [name, value] of fields([])) form.append(name, value);
    form.append('list', file, 'lista');
    const answer = await post('api/list', form);
    if (!answer.ok) { showMessages(['No se ha podido leer el fichero (' + answer.status + ').']); return; }
    const list = await answer.json();
    rows.length = 0;
    for (const row of list.rows) rows.push({text: row.text, qty: row.qty});
    showMessages(list.lines);
    render();
    judge(rows.slice());
  }

  let pending = null;
  let generation = 0;
  function refresh() {
    clearTimeout(pending);
    pending = setTimeout(redraw, 150);
  }
  async function redraw() {
    const mine = ++generation;
    const body = fields(taken());
    const [summary, preview] = await Promise.all([post('api/summary', body), post('api/preview', body)]);
    if (mine !== generation) return;
    if (summary.ok) {
      const s = await summary.json();
      const said = s.lines.filter((line) => !line.startsWith('Cabecera') && !line.startsWith('uso:'));
      $('pages').textContent = s.pages > 0 ? (s.pages === 1 ? '1 página' : s.pages + ' páginas')
        : taken().length > 0 ? 'Sin hoja: ' + said.join(' ') : 'Sin etiquetas todavía.';
      $('pages').title = s.lines.filter((line) => !line.startsWith('Cabecera')).join('\n');
    }
    if (preview.ok) {
      const picture = new Uint8Array(await preview.arrayBuffer());
      const old = $('preview').src;
      $('preview').src = URL.createObjectURL(new Blob([picture], {type: 'image/png'}));
      if (old.startsWith('blob:')) URL.revokeObjectURL(old);
      let digest = 0;
      for (const byte of picture) digest = (digest * 31 + byte) >>> 0;
      $('preview').dataset.digest = String(digest);
    }
  }

  async function download(path, body, fallbackName) {
    const answer = await post(path, body);
    if (!answer.ok) {
      const why = await answer.json().catch(() => ({lines: []}));
      showMessages(why.lines.length ? why.lines : ['No se ha hecho el fichero.']);
      return;
    }
    const named = /filename="([^"]+)"/.exec(answer.headers.get('Content-Disposition') || '');
    const link = document.createElement('a');
    link.href = URL.createObjectURL(await answer.blob());
    link.download = named ? named[1] : fallbackName;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  // The print step's own lines: the job sent, or why the printer refused it.
  async function print(body) {
    body.set('print_to', $('print-to').value.trim());
    $('print-result').replaceChildren();
    const answer = await post('api/print', body);
    const result = await answer.json().catch(() => ({lines: []}));
    const said = result.lines.filter((line) => !line.startsWith('Cabecera'));
    showMessages(said.length ? said : ['No se ha impreso nada.'], $('print-result'));
    $('print-result').className = result.status === 0 || result.status === 3 ? '' : 'refused';
  }

  function showTemplates() {
    const words = $('template-search').value.trim().toLowerCase().split(/\s+/).filter(Boolean);
    const select = $('template');
    const chosen = select.value;
    const shown = templates.filter((t) => {
      const text = [t.name, t.brand, ...t.codes, t.description, t.paper, t.width + 'x' + t.height].join(' ').toLowerCase();
      return words.every((word) => text.includes(word));
    });
    select.replaceChildren(...shown.map((t) => {
      const option = document.createElement('option');
      option.value = t.name;
      option.textContent = t.name + (t.codes.length ? ' (' + [t.brand, ...t.codes].filter(Boolean).join(' ') + ')' : '') +
        ' · ' + t.paper + ', ' + t.cells + (t.cells === 1 ? ' etiqueta' : ' etiquetas') + ' de ' + t.width + '×' + t.height +
        ' mm' + (t.description ? ' · ' + t.description : '');
      return option;
    }));
    if (shown.some((t) => t.name === chosen)) select.value = chosen;
    else if (shown.length > 0) select.value = shown[0].name;
  }

  function templateChanged() {
    render();
    judge(rows.slice());
    refresh();
  }

  $('isbn').addEventListener('keydown', (event) => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    scan($('isbn').value);
    $('isbn').value = '';
  });
  $('file').addEventListener('change', () => { readList($('file').files[0]); $('file').value = ''; });
  const drop = $('drop');
  drop.addEventListener('dragover', (event) => { event.preventDefault(); drop.classList.add('over'); });
  drop.addEventListener('dragleave', () => drop.classList.remove('over'));
  drop.addEventListener('drop', (event) => {
    event.preventDefault();
    drop.classList.remove('over');
    readList(event.dataTransfer.files[0]);
  });
  document.addEventListener('dragover', (event) => event.preventDefault());
  document.addEventListener('drop', (event) => { event.preventDefault(); readList(event.dataTransfer.files[0]); });
  $('clear').addEventListener('click', () => { rows.length = 0; render(); refresh(); });
  $('template-search').addEventListener('input', () => { showTemplates(); templateChanged(); });
  $('template').addEventListener('change', templateChanged);
  $('custom').addEventListener('change', templateChanged);
  for (const id of ['start', 'copies', 'outline', 'shift-right', 'shift-down', 'printer']) $(id).addEventListener('change', refresh);
  $('allow-invalid').addEventListener('change', templateChanged);
  $('download').addEventListener('click', () => download('api/sheet', fields(taken()), 'etiquetas.pdf'));
  $('cover').addEventListener('click', () => {
    const body = fields(taken().slice(0, 1));
    body.set('format', $('cover-format').value);
    body.set('size', $('cover-size').value || '100');
    download('api/cover', body, 'portada.' + $('cover-format').value);
  });

  $('print').addEventListener('click', () => print(fields(taken())));
  $('print-cover').addEventListener('click', () => {
    const body = fields(taken().slice(0, 1));
    body.set('what', 'cover');
    body.set('size', $('cover-size').value || '100');
    print(body);
  });

  fetch('api/printers?t=' + encodeURIComponent(token)).then((answer) => answer.json()).then((saved) => {
    if (saved.default) $('printer').options[0].textContent = 'la predeterminada (' + saved.default + ')';
    $('printer').append(...saved.printers.map((name) => new Option(name, name)));
    // The system's printers to print on, where it lists them.
    $('system-printers').append(...(saved.system || []).map((name) => new Option(name, name)));
  });
  fetch('api/templates?t=' + encodeURIComponent(token)).then((answer) => answer.json()).then((list) => {
    templates = list;
    showTemplates();
    refresh();
  });
})();
