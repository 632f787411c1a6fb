// The shop counter's page: the list being built, the template and its
// controls, the preview and the downloads. Every label is made by the
// program itself, through the server's /api/ requests; this only keeps the
// rows and the controls.
'use strict';
(() => {
  const token = new URLSearchParams(location.search).get('t') || '';
  const $ = (id) => document.getElementById(id);
  // {text, qty (as typed: '' is a blank), line, column, quantity_column,
  // scientific (where a file held it), and the program's verdict: caption,
  // verdict, refusal, warned, place}
  const rows = [];
  let templates = [];
  let listLines = [];  // what the reader said of the last list file

  // A request that failed, shown until the same kind of request succeeds.
  const failures = new Map();
  function failed(what, words) {
    if (words) failures.set(what, words); else failures.delete(what);
    $('failure').textContent = [...failures.values()].join(' ');
    $('failure').hidden = failures.size === 0;
  }
  function whyFailed(answer) {
    if (answer === null) return 'labelgen no responde: ¿sigue abierto?';
    if (answer.status === 413) return 'la petición es demasiado grande para la página (' + answer.status + ').';
    return 'la respuesta fue un error ' + answer.status + '.';
  }

  // A JSON request (a Blob goes as it is); `supersede` names a request
  // that a newer one of the same name replaces while it waits. Null where
  // the server cannot be reached.
  async function post(path, body, supersede) {
    const headers = {'X-Labelgen-Token': token};
    if (!(body instanceof Blob)) { headers['Content-Type'] = 'application/json'; body = JSON.stringify(body); }
    if (supersede) headers['X-Labelgen-Supersede'] = supersede;
    try { return await fetch(path, {method: 'POST', headers, body}); } catch (error) { return null; }
  }

  function sheetName() {
    // A search that finds nothing is sent as it is: the program says why it takes no such template.
    return $('custom').value.trim() || $('template').value || $('template-search').value.trim() || 'a4-3x7';
  }

  const whole = (id, fallback) => { const n = Number($(id).value); return $(id).value !== '' && Number.isInteger(n) ? n : fallback; };
  const decimal = (id) => { const n = Number($(id).value); return Number.isFinite(n) ? n : 0; };

  // The controls and the rows as a request (page/page_answers.h); the rows
  // refused stay out of the sheet.
  function request(withRows) {
    return {
      settings: {
        sheet: sheetName(), start: whole('start', 1), copies: whole('copies', 1), outline: $('outline').checked,
        shift_right: decimal('shift-right'), shift_down: decimal('shift-down'),
        allow_invalid: $('allow-invalid').checked, printer: $('printer').value,
      },
      rows: withRows.map((row) => {
        const sent = {text: row.text, quantity: row.qty};
        if (row.line) sent.line = row.line;
        if (row.column) sent.column = row.column;
        if (row.quantity_column) sent.quantity_column = row.quantity_column;
        if (row.scientific) sent.scientific = true;
        return sent;
      }),
    };
  }
  const taken = () => rows.filter((row) => row.verdict !== undefined && !row.refusal);

  // The reader's lines, then each refused row of the file at its place ("línea 4", "fila 4, columna C").
  function showListMessages() {
    const refused = rows.filter((row) => row.refusal && row.place).map((row) => row.place + ': ' + row.refusal);
    showMessages([...listLines, ...refused]);
  }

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
      cell(row.verdict === undefined ? '…' : row.caption, 'caption');
      // The quantity as typed: a blank is one label, as in a list file.
      const qty = document.createElement('input');
      Object.assign(qty, {type: 'text', inputMode: 'numeric', size: 4, value: row.qty, placeholder: '1'});
      qty.className = 'qty';
      qty.addEventListener('change', () => { row.qty = qty.value.trim(); judge([row]); });
      cell('').append(qty);
      cell(row.refusal ? '✗ ' + row.refusal : row.warned ? '⚠ aviso: no es un número válido' : row.verdict === undefined ? '' : '✓', 'state');
      const remove = document.createElement('button');
      remove.type = 'button'; remove.textContent = 'Quitar'; remove.title = 'Quitar esta fila';
      remove.addEventListener('click', () => { rows.splice(index, 1); render(); refresh(); });
      cell('').append(remove);
      return tr;
    }));
  }

  // The program's verdict on each row given, for the template chosen.
  // Each verdict goes to the row it was asked for, whatever changed meanwhile.
  async function judge(which) {
    if (which.length === 0) { render(); refresh(); return; }
    const answer = await post('api/rows', request(which));
    if (answer === null || !answer.ok) { failed('rows', 'No se han podido comprobar los números: ' + whyFailed(answer)); return; }
    failed('rows', '');
    const verdicts = await answer.json();
    which.forEach((row, i) => Object.assign(row, verdicts[i]));
    showListMessages();
    render();
    refresh();
  }

  function scan(text) {
    text = text.trim();
    if (!text) return;
    const found = rows.find((row) => row.text === text);
    if (found) {
      // Once more: a blank was one label; a quantity the sheet refuses stays to be mended.
      const count = found.qty === '' ? 1 : /^[0-9]{1,3}$/.test(found.qty) ? Number(found.qty) : null;
      if (count !== null) found.qty = String(Math.min(999, count + 1));
      judge([found]);
      return;
    }
    const row = {text, qty: '1'};
    rows.push(row);
    render();
    judge([row]);
  }

  async function readList(file) {
    if (!file) return;
    const answer = await post('api/list', file);
    if (answer === null || !answer.ok) {
      const why = answer !== null && answer.status === 413 ? 'es demasiado grande para la página (más de 20 MB).' : whyFailed(answer);
      failed('list', 'No se ha podido leer el fichero: ' + why);
      return;
    }
    failed('list', '');
    const list = await answer.json();
    rows.length = 0;
    for (const row of list.rows) {
      rows.push({text: row.text, qty: row.quantity, line: row.line, column: row.column, quantity_column: row.quantity_column,
                 scientific: row.scientific});
    }
    listLines = list.lines;
    showMessages(listLines);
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
    const body = request(taken());
    const [summary, preview] = await Promise.all([post('api/summary', body, 'summary'), post('api/preview', body, 'preview')]);
    if (mine !== generation) return;
    // 409: a newer request took this one's place; 422: no page to draw.
    const gone = (answer) => answer !== null && answer.status === 409;
    if (!gone(summary)) failed('summary', summary !== null && summary.ok ? '' : 'No se ha podido calcular la hoja: ' + whyFailed(summary));
    if (!gone(preview)) failed('preview', preview !== null && (preview.ok || preview.status === 422) ? '' : 'No se ha podido dibujar la primera página: ' + whyFailed(preview));
    if (summary !== null && summary.ok) {
      const s = await summary.json();
      const said = s.lines.filter((line) => !line.startsWith('Cabecera') && !line.startsWith('uso:'));
      $('pages').textContent = s.pages > 0 ? (s.pages === 1 ? '1 página' : s.pages + ' páginas')
        : taken().length > 0 ? 'Sin hoja: ' + said.join(' ') : 'Sin etiquetas todavía.';
      $('pages').title = s.lines.filter((line) => !line.startsWith('Cabecera')).join('\n');
    }
    if (preview !== null && preview.ok) {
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
    if (answer === null || !answer.ok) {
      const why = answer === null ? {} : await answer.json().catch(() => ({}));
      showMessages(why.lines && why.lines.length ? why.lines : ['No se ha hecho el fichero: ' + whyFailed(answer)]);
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
    body.print_to = $('print-to').value.trim();
    $('print-result').replaceChildren();
    const answer = await post('api/print', body);
    const result = answer === null ? {} : await answer.json().catch(() => ({}));
    const said = (result.lines || []).filter((line) => !line.startsWith('Cabecera'));
    showMessages(said.length ? said : answer !== null && answer.ok ? ['No se ha impreso nada.'] : ['No se ha impreso nada: ' + whyFailed(answer)], $('print-result'));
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
  $('clear').addEventListener('click', () => { rows.length = 0; listLines = []; showMessages([]); render(); refresh(); });
  $('template-search').addEventListener('input', () => { showTemplates(); templateChanged(); });
  $('template').addEventListener('change', templateChanged);
  $('custom').addEventListener('change', templateChanged);
  for (const id of ['start', 'copies', 'outline', 'shift-right', 'shift-down', 'printer']) $(id).addEventListener('change', refresh);
  $('allow-invalid').addEventListener('change', templateChanged);
  $('download').addEventListener('click', () => download('api/sheet', request(taken()), 'etiquetas.pdf'));
  $('cover').addEventListener('click', () => {
    const body = request(taken().slice(0, 1));
    body.format = $('cover-format').value;
    body.size = whole('cover-size', 100);
    download('api/cover', body, 'portada.' + $('cover-format').value);
  });

  $('print').addEventListener('click', () => print(request(taken())));
  $('print-cover').addEventListener('click', () => {
    const body = request(taken().slice(0, 1));
    body.what = 'cover';
    body.size = whole('cover-size', 100);
    print(body);
  });

  const got = (path, what) => fetch(path + '?t=' + encodeURIComponent(token))
    .then((answer) => { if (!answer.ok) throw answer; return answer.json(); })
    .catch((answer) => { failed(what, 'No se ha podido leer ' + what + ': ' + whyFailed(answer instanceof Response ? answer : null)); throw answer; });
  got('api/printers', 'la lista de impresoras').then((saved) => {
    if (saved.default) $('printer').options[0].textContent = 'la predeterminada (' + saved.default + ')';
    $('printer').append(...saved.printers.map((name) => new Option(name, name)));
  }).catch(() => {});
  got('api/templates', 'la lista de plantillas').then((list) => {
    templates = list;
    showTemplates();
    refresh();
  }).catch(() => {});
})();
