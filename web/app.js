// The shop counter's page: the list being built, the template and its
// controls, the preview and the downloads. Every label is made by the
// program itself, through the server's /api/ requests; this only keeps the
// rows and the controls.
'use strict';
(() => {
  const token = new URLSearchParams(location.search).get('t') || '';
  const $ = (id) => document.getElementById(id);
  // {text, qty (as typed: '' is a blank), line, column, quantity_column,
  // scientific, fields, title (where a file held it), and the program's
  // verdict: caption, verdict, refusal, warned, place}
  const rows = [];
  let templates = [];
  let listLines = [];  // what the reader said of the last list file

  // A request that failed, shown until the same kind of request succeeds.
  const failures = new Map();
  function failed(what, words) {
    // A request that found no program: the one line of kGone says it.
    if (what !== 'gone' && words && words.endsWith(kNoAnswer)) words = '';
    if (words) failures.set(what, words); else failures.delete(what);
    $('failure').textContent = [...failures.values()].join(' ');
    $('failure').hidden = failures.size === 0;
  }
  // The program gone (closed, or the computer restarted): said once, with
  // how to start it again; the page looks for it every few seconds and,
  // once it answers, checks again what was left unchecked.
  const kGone = 'labelgen no responde: el programa está cerrado. Ábralo otra vez (el icono «Etiquetas de libros» ' +
    'del menú) y esta página volverá a funcionar sola; la lista y los ajustes se conservan.';
  const kNoAnswer = 'labelgen no responde.';
  let looking = null;
  function gone() {
    failed('gone', kGone);
    if (looking !== null) return;
    looking = setInterval(async () => {
      const answer = await fetch('api/printers?t=' + encodeURIComponent(token)).catch(() => null);
      if (answer !== null && answer.status === 403) {
        // Started again under another address (its kept token lost): this tab cannot follow it.
        clearInterval(looking);
        looking = null;
        failed('gone', 'labelgen se ha abierto de nuevo con otra dirección: abra la página desde el icono ' +
          '«Etiquetas de libros» del menú.');
        return;
      }
      if (answer === null || !answer.ok) return;
      clearInterval(looking);
      looking = null;
      failed('gone', '');
      judge(rows.filter((row) => row.verdict === undefined));
      refresh();
    }, 3000);
  }
  function whyFailed(answer) {
    if (answer === null) { gone(); return kNoAnswer; }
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

  // The list, its quantities and the settings, kept in the browser for this
  // address (its host and port: the program keeps both from one start to
  // the next), so that a reload or a restart of the program loses nothing.
  const kKept = 'labelgen:' + location.host;
  const kKeptControls = ['template-search', 'custom', 'start', 'copies', 'outline', 'shift-right', 'shift-down',
    'allow-invalid', 'cover-format', 'cover-size', 'print-to'];
  let keptTemplate = '', keptPrinter = '';
  function keep() {
    const controls = {};
    for (const id of kKeptControls) controls[id] = $(id).type === 'checkbox' ? $(id).checked : $(id).value;
    controls.template = $('template').value || keptTemplate;
    if (!$('print-to').value) controls['print-to'] = keptPrinter;  // the printers not listed yet
    const kept = rows.map((row) => ({text: row.text, qty: row.qty, line: row.line, column: row.column,
                                     quantity_column: row.quantity_column, scientific: row.scientific,
                                     fields: row.fields, title: row.title}));
    const texts = {list: listColumns, lines: textLines(), forgotten};
    try { localStorage.setItem(kKept, JSON.stringify({rows: kept, controls, listLines, texts})); } catch (error) { /* full or refused: the page works on */ }
  }
  function restore() {
    let kept = null;
    try { kept = JSON.parse(localStorage.getItem(kKept) || 'null'); } catch (error) { kept = null; }
    if (kept === null || typeof kept !== 'object') return;
    for (const id of kKeptControls) {
      const value = kept.controls && kept.controls[id];
      if (value === undefined) continue;
      if ($(id).type === 'checkbox') $(id).checked = value === true; else $(id).value = String(value);
    }
    keptTemplate = (kept.controls && kept.controls.template) || '';
    keptPrinter = (kept.controls && kept.controls['print-to']) || '';
    for (const row of Array.isArray(kept.rows) ? kept.rows : []) {
      if (typeof row.text !== 'string') continue;
      rows.push({text: row.text, qty: typeof row.qty === 'string' ? row.qty : '1', line: row.line, column: row.column,
                 quantity_column: row.quantity_column, scientific: row.scientific === true,
                 fields: Array.isArray(row.fields) ? row.fields.map(String) : undefined,
                 title: typeof row.title === 'string' ? row.title : undefined});
    }
    listLines = Array.isArray(kept.listLines) ? kept.listLines.filter((line) => typeof line === 'string') : [];
    restoreTexts(kept.texts);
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
    const body = {
      settings: {
        sheet: sheetName(), start: whole('start', 1), copies: whole('copies', 1), outline: $('outline').checked,
        shift_right: decimal('shift-right'), shift_down: decimal('shift-down'),
        allow_invalid: $('allow-invalid').checked, printer: correctionPrinter(),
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
    withTexts(body, withRows);
    return body;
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

  // Each row's line of the table is made once and kept: a verdict, a
  // quantity or a title changes its cells in place (showRow), so a box
  // being typed in is never replaced and keeps its focus and every key.
  const rowLines = new WeakMap();
  function rowLine(row) {
    let tr = rowLines.get(row);
    if (tr) return tr;
    tr = document.createElement('tr');
    const cell = (cls) => { const td = document.createElement('td'); if (cls) td.className = cls; tr.append(td); return td; };
    // The number, and under it the book's title where the list has one.
    const first = cell('');
    const number = document.createElement('span'), title = document.createElement('span');
    number.className = 'number';
    title.className = 'title';
    first.append(number, title);
    cell('caption');
    // The quantity as typed: a blank is one label, as in a list file.
    const qty = document.createElement('input');
    Object.assign(qty, {type: 'text', inputMode: 'numeric', size: 4, value: row.qty, placeholder: '1'});
    qty.className = 'qty';
    qty.setAttribute('aria-label', 'Cantidad de ' + row.text);
    const confirm = () => { if (row.qty !== qty.value.trim()) { row.qty = qty.value.trim(); judge([row]); } };
    qty.addEventListener('change', confirm);
    qty.addEventListener('blur', confirm);
    // Enter confirms the quantity and goes back to scanning.
    qty.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter') return;
      event.preventDefault();
      confirm();
      toScan();
    });
    cell('').append(qty);
    cell('state');
    const remove = document.createElement('button');
    remove.type = 'button'; remove.textContent = 'Quitar'; remove.title = 'Quitar esta fila';
    remove.setAttribute('aria-label', 'Quitar ' + row.text);
    remove.className = 'remove';
    remove.addEventListener('click', () => {
      const at = rows.indexOf(row);
      if (at >= 0) rows.splice(at, 1);
      announce('Quitado ' + row.text + '.');
      render();
      refresh();
      toScan();
    });
    cell('').append(remove);
    rowLines.set(row, tr);
    return tr;
  }

  // A row's cells as its verdict and quantity now are; a box with the focus keeps what is typed in it.
  function showRow(row) {
    const tr = rowLine(row);
    const set = (td, text) => { if (td.textContent !== text) td.textContent = text; };
    const kind = row.refusal ? 'refused' : row.warned ? 'warned' : '';
    if (tr.className !== kind) tr.className = kind;
    set(tr.cells[0].firstChild, row.text);
    set(tr.cells[0].lastChild, row.title || '');
    set(tr.cells[1], row.verdict === undefined ? (failures.has('gone') ? '' : '…') : row.caption);
    const qty = tr.cells[2].firstChild;
    if (qty !== document.activeElement && qty.value !== row.qty) qty.value = row.qty;
    set(tr.cells[3], row.refusal ? '✗ ' + row.refusal : row.warned ? '⚠ aviso: no es un número válido' :
      row.verdict === undefined ? (failures.has('gone') ? 'sin comprobar' : '') : '✓');
  }

  // The table as the list now is: the lines of rows gone removed, those of
  // new rows put in their places, the others left where they are (never
  // taken out and put back, which would lose a box's focus).
  function render() {
    const body = $('rows').tBodies[0];
    const wanted = new Set(rows.map(rowLine));
    for (const tr of [...body.rows]) if (!wanted.has(tr)) tr.remove();
    let at = body.firstElementChild;
    for (const row of rows) {
      const tr = rowLine(row);
      if (tr === at) at = at.nextElementSibling; else body.insertBefore(tr, at);
      showRow(row);
    }
    $('rows').classList.toggle('with-titles', rows.some((row) => row.title));
    keep();
  }

  // The program's verdict on each row given, for the template chosen.
  // Each verdict goes to the row it was asked for, whatever changed meanwhile.
  async function judge(which, scanned) {
    if (which.length === 0) { render(); refresh(); return; }
    const answer = await post('api/rows', request(which));
    if (answer === null || !answer.ok) {
      // Unchecked until the program answers again: out of the sheet meanwhile.
      if (answer === null) { for (const row of which) delete row.verdict; whyFailed(answer); render(); announce(kGone); return; }
      failed('rows', 'No se han podido comprobar los números: ' + whyFailed(answer));
      return;
    }
    failed('rows', '');
    const verdicts = await answer.json();
    which.forEach((row, i) => Object.assign(row, verdicts[i]));
    // Only the rows judged are drawn again, those still on the list.
    for (const row of which) if (rowLines.has(row) && rowLines.get(row).isConnected) showRow(row);
    if (scanned) {
      const qty = scanned.qty === '' ? '1' : scanned.qty;
      announce(scanned.refusal ? scanned.text + ': ' + scanned.refusal : scanned.text + ': ' + (qty === '1' ? '1 etiqueta' : qty + ' etiquetas') +
        (scanned.warned ? ', con aviso: no es un número válido' : '') + '.');
    }
    showListMessages();
    keep();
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
      render();
      judge([found], found);
      return;
    }
    const row = {text, qty: '1'};
    rows.push(row);
    render();
    judge([row], row);
  }

  // What a screen reader says of the last action (a live region).
  function announce(words) { $('said').textContent = words; }
  // Every action ends in the scan field, ready for the next book.
  // (Focused anew: after the page's dialog is closed by a click, Chromium
  // may show the field focused while it takes no typing.)
  function toScan() {
    if ($('ask').open) return;
    if (document.activeElement === $('isbn')) $('isbn').blur();
    $('isbn').focus();
  }

  // A question in the page's own dialog (never the browser's, whose
  // default button a scanner's Enter would press): the answers as
  // [value, words], the first the safe one, which has the focus. Resolves
  // to the value chosen, or the first where it is dismissed.
  function ask(words, answers) {
    const dialog = $('ask');
    $('ask-words').textContent = words;
    return new Promise((resolve) => {
      const buttons = answers.map(([value, label]) => {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = label;
        button.addEventListener('click', () => dialog.close(value));
        return button;
      });
      $('ask-buttons').replaceChildren(...buttons);
      dialog.returnValue = answers[0][0];
      dialog.addEventListener('close', () => { resolve(dialog.returnValue || answers[0][0]); setTimeout(toScan, 0); }, {once: true});
      dialog.showModal();
      buttons[0].focus();
    });
  }

  // A scanner types its digits fast, then Enter. Wherever the focus is, a
  // scan goes to the list: a digit typed on a button, a list or a box
  // moves to the scan field at once (so the scan's Enter presses nothing
  // there; an open question is dismissed with its safe answer), and a
  // burst of digits typed into a text field (a quantity being edited) is
  // taken out of it, the field given back as it was before the burst.
  const kBurstGap = 60;     // ms between a scanner's keys; a person types slower
  const kBurstDigits = 8;   // more digits in a row than any quantity, start or size has
  let burst = {field: null, before: '', digits: '', last: -Infinity};
  document.addEventListener('keydown', (event) => {
    const target = event.target;
    const digit = /^[0-9]$/.test(event.key) && !event.ctrlKey && !event.altKey && !event.metaKey;
    // The calibration's offsets are typed, never scanned.
    if (target === $('isbn') || $('calibration').open) return;
    if (!digit) { burst.field = null; return; }
    const typing = target instanceof HTMLInputElement && ['text', 'number', 'search'].includes(target.type);
    if (!typing) {
      event.preventDefault();
      if ($('ask').open) $('ask').close($('ask').returnValue);
      $('isbn').focus();
      $('isbn').value += event.key;
      return;
    }
    const fast = burst.field === target && event.timeStamp - burst.last < kBurstGap;
    if (!fast) burst = {field: target, before: target.value, digits: '', last: 0};
    burst.digits += event.key;
    burst.last = event.timeStamp;
    if (burst.digits.length < kBurstDigits) return;
    event.preventDefault();
    target.value = burst.before;
    $('isbn').focus();
    $('isbn').value += burst.digits;
    burst.field = null;
  }, true);

  // Whether a file's first bytes can be a list (text) or a workbook (a zip:
  // .ods, .xlsx); a PDF, a picture or an old .xls picked by mistake is not.
  async function notAList(file) {
    const head = new Uint8Array(await file.slice(0, 65536).arrayBuffer());
    const starts = (...bytes) => bytes.every((byte, i) => head[i] === byte);
    if (starts(0x50, 0x4b, 0x03, 0x04)) return '';
    if (starts(0x25, 0x50, 0x44, 0x46)) return 'es un PDF';
    if (starts(0xd0, 0xcf, 0x11, 0xe0)) return 'es una hoja de cálculo antigua (.xls): guárdela como .xlsx, .ods o .csv';
    if (starts(0x89, 0x50, 0x4e, 0x47) || starts(0xff, 0xd8, 0xff) || starts(0x47, 0x49, 0x46, 0x38)) return 'es una imagen';
    // Text has no control characters but tab, line ends, form feed and the old end of file.
    const text = (byte) => byte >= 0x20 || [0x09, 0x0a, 0x0c, 0x0d, 0x1a].includes(byte);
    return head.every(text) ? '' : 'no es un texto';
  }

  async function readList(file) {
    if (!file) return;
    const why = await notAList(file);
    if (why) {
      failed('list', 'No se ha leído «' + file.name + '»: ' + why + ', no una lista de ISBN ni una hoja de cálculo.');
      announce($('failure').textContent);
      toScan();
      return;
    }
    let adding = false;
    if (rows.length > 0) {
      const chosen = await ask('La lista ya tiene ' + (rows.length === 1 ? '1 fila' : rows.length + ' filas') + '. ¿Qué se hace con «' +
        file.name + '»?', [['cancel', 'Nada (no leerlo)'], ['add', 'Añadir sus filas a la lista'], ['replace', 'Sustituir la lista por él']]);
      if (chosen === 'cancel') return;
      adding = chosen === 'add';
    }
    const answer = await post('api/list', file);
    if (answer === null || !answer.ok) {
      const why = answer !== null && answer.status === 413 ? 'es demasiado grande para la página (más de 20 MB).' : whyFailed(answer);
      failed('list', 'No se ha podido leer el fichero: ' + why);
      return;
    }
    failed('list', '');
    const list = await answer.json();
    if (!adding) rows.length = 0;
    const added = list.rows.map((row) => ({text: row.text, qty: row.quantity, line: row.line, column: row.column,
                                            quantity_column: row.quantity_column, scientific: row.scientific,
                                            fields: row.fields, title: row.title}));
    listRead(list.list, added, adding);
    rows.push(...added);
    listLines = list.lines;
    showMessages(listLines);
    announce('«' + file.name + '»: ' + (added.length === 1 ? '1 fila' : added.length + ' filas') + (adding ? ' añadidas.' : '.'));
    render();
    toScan();
    judge(adding ? added : rows.slice());
  }

  // Text lines on the stickers (the sheet's --with): the columns of the
  // list read last, besides its ISBN and quantity, as the program names
  // them ("Título (columna A)"), chosen for up to three lines in order.
  // They go in the same request as the rest (the columns by number, the
  // list's header and each row's cells), so the preview, the sheet and the
  // print carry them.
  const kTextLines = ['text-1', 'text-2', 'text-3'];
  // /api/list's "list": {header, workbook, isbn, quantity, columns: [{with, name}], title}
  let listColumns = null;
  // The columns and lines of a list emptied: the next list's choice, where it has those columns.
  let forgotten = {list: null, lines: []};
  const textLines = () => kTextLines.map((id) => $(id).value);
  const chosenColumns = () => textLines().filter(Boolean);

  function showTextChoice(lines) {
    const columns = listColumns ? listColumns.columns : [];
    $('texts').hidden = columns.length === 0;
    $('list-part').classList.toggle('with-texts', columns.length > 0);
    kTextLines.forEach((id, i) => {
      $(id).replaceChildren(new Option('ninguna', ''), ...columns.map((column) => new Option(column.name, column.with)));
      $(id).value = columns.some((column) => column.with === lines[i]) ? lines[i] : '';
    });
  }

  const columnsOf = (list) => list && typeof list === 'object' && Array.isArray(list.columns) ? list : null;
  const linesOf = (lines) => Array.isArray(lines) ? lines.map(String) : [];
  function restoreTexts(kept) {
    listColumns = columnsOf(kept && kept.list);
    showTextChoice(linesOf(kept && kept.lines));
    forgotten = {list: columnsOf(kept && kept.forgotten && kept.forgotten.list), lines: linesOf(kept && kept.forgotten && kept.forgotten.lines)};
  }
  function forgetTexts() {
    if (listColumns) forgotten = {list: listColumns, lines: textLines()};
    listColumns = null;
    showTextChoice([]);
  }

  // A column's header name, where the list has a header.
  const headerName = (list, token) => list && Array.isArray(list.header) ? list.header[Number(token) - 1] : undefined;

  // A list read: its columns become the choice's, and a choice made on the
  // list before goes on where the new one has a column of the same name.
  // Rows added to a list that has columns keep its columns: theirs are put
  // under the same names (none where it has no such column).
  function listRead(list, added, adding) {
    const before = listColumns || forgotten.list, lines = listColumns ? textLines() : forgotten.lines;
    if (adding && listColumns && listColumns.columns.length > 0) {
      if (Array.isArray(before.header) && list && Array.isArray(list.header))
        for (const row of added) {
          if (!row.fields) continue;
          const cells = row.fields;
          row.fields = before.header.map((name) => { const at = list.header.indexOf(name); return at >= 0 && at < cells.length ? cells[at] : ''; });
        }
      showTextChoice(lines);
      return;
    }
    listColumns = columnsOf(list);
    if (before && before.columns.length > 0 && !(listColumns && listColumns.columns.length > 0)) forgotten = {list: before, lines};
    showTextChoice(lines.map((token) => {
      if (!token || !listColumns) return '';
      const name = headerName(before, token);
      const same = listColumns.columns.find((column) => name !== undefined ? headerName(listColumns, column.with) === name
        : before && before.columns.some((old) => old.with === token && old.name === column.name));
      return same ? same.with : '';
    }));
  }

  // The text lines into a request: the columns, the list's header, and each
  // row's cells (a row scanned or typed has its text and quantity in the
  // list's ISBN and quantity columns, no other text).
  function withTexts(body, sent) {
    const columns = chosenColumns();
    if (columns.length === 0 || !listColumns) return;
    body.settings.with = columns;
    if (Array.isArray(listColumns.header)) body.header = listColumns.header;
    const count = Math.max(Array.isArray(listColumns.header) ? listColumns.header.length : 0, listColumns.isbn + 1,
      (listColumns.quantity ?? -1) + 1, ...listColumns.columns.map((column) => Number(column.with)));
    sent.forEach((row, i) => {
      if (row.fields) { body.rows[i].fields = row.fields; return; }
      const cells = Array(count).fill('');
      cells[listColumns.isbn] = row.text;
      if (listColumns.quantity !== null && listColumns.quantity !== undefined) cells[listColumns.quantity] = row.qty;
      body.rows[i].fields = cells;
    });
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
      // The sheet's own words, without the program's name before them.
      const said = s.lines.filter((line) => !line.startsWith('Cabecera') && !line.startsWith('uso:'))
        .map((line) => line.replace(/^labelgen: /, ''));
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

  // Sizes as the page writes them: millimetres with a decimal comma, to a
  // hundredth ("63,5", "70", not "69.9999").
  const millimetres = new Intl.NumberFormat('es-ES', {maximumFractionDigits: 2, useGrouping: false});
  // The label makers' database describes its templates in English: the
  // kinds a shop meets, in Spanish; any other description is left aside
  // (the maker, code, paper and size say enough).
  const kKinds = [
    [/return address/i, 'de remite'], [/address/i, 'de direcciones'], [/shipping/i, 'de envío'],
    [/mailing/i, 'de correo'], [/business card/i, 'tarjetas de visita'], [/name badge/i, 'identificadores'],
    [/barcode/i, 'de códigos de barras'], [/rounded rectangular/i, 'rectangulares de esquinas redondeadas'],
    [/rectangular/i, 'rectangulares'], [/square/i, 'cuadradas'], [/multi-?purpose|allround/i, 'multiuso'],
    [/full sheet/i, 'de hoja entera'], [/lever arch|arch file|file/i, 'de lomo de archivador'],
    [/divider/i, 'de separadores'], [/photo/i, 'de fotos'], [/mini/i, 'pequeñas'], [/pvc/i, 'de PVC'],
    [/jar|bottle/i, 'de tarros y botellas'], [/video/i, 'de vídeo'], [/diskette|floppy/i, 'de disquete'],
    [/plant/i, 'de plantas'], [/medical/i, 'de historias clínicas'], [/greeting/i, 'de felicitación'],
    [/labels a[4-6]/i, ''],
  ];
  function kindOf(description) {
    const found = kKinds.find(([pattern]) => pattern.test(description || ''));
    return found ? found[1] : '';
  }
  function templateText(t) {
    const kind = kindOf(t.description);
    return t.name + (t.codes.length ? ' (' + [t.brand, ...t.codes].filter(Boolean).join(' ') + ')' : '') +
      ' · ' + t.paper + ', ' + t.cells + (t.cells === 1 ? ' etiqueta' : ' etiquetas') + (kind ? ' ' + kind : '') +
      ' de ' + millimetres.format(t.width) + ' × ' + millimetres.format(t.height) + ' mm';
  }

  // The templates the search finds, by the program's own rule (that of
  // `labelgen --templates`: maker, code, paper, description, or a size in
  // either decimal form or a grid); all of them for no search.
  let found = null;  // the names found, or null: every template
  let searching = 0;
  async function searchTemplates() {
    const text = $('template-search').value.trim();
    const mine = ++searching;
    if (!text) { found = null; showTemplates(); $('template').dataset.search = ''; templateChanged(); return; }
    const answer = await post('api/search', {search: text}, 'search');
    if (mine !== searching || answer === null || !answer.ok) return;
    found = new Set(await answer.json());
    if (mine !== searching) return;
    showTemplates();
    // Which search the list shows: a newer answer may be on its way.
    $('template').dataset.search = text;
    templateChanged();
  }

  function showTemplates() {
    const select = $('template');
    const chosen = select.value;
    const shown = found === null ? templates : templates.filter((t) => found.has(t.name));
    select.replaceChildren(...shown.map((t) => {
      const option = document.createElement('option');
      option.value = t.name;
      option.textContent = templateText(t);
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
  $('choose').addEventListener('click', () => $('file').click());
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
  $('clear').addEventListener('click', async () => {
    if (rows.length === 0) { toScan(); return; }
    const chosen = await ask('¿Vaciar la lista? Se quitan sus ' + (rows.length === 1 ? '1 fila' : rows.length + ' filas') + '.',
      [['keep', 'No, dejarla como está'], ['empty', 'Sí, vaciar la lista']]);
    if (chosen !== 'empty') return;
    rows.length = 0;
    listLines = [];
    forgetTexts();
    showMessages([]);
    announce('La lista está vacía.');
    render();
    refresh();
  });
  $('template-search').addEventListener('input', searchTemplates);
  $('template').addEventListener('change', templateChanged);
  $('custom').addEventListener('change', templateChanged);
  for (const id of ['start', 'copies', 'outline', 'shift-right', 'shift-down', 'print-to']) $(id).addEventListener('change', refresh);
  for (const id of kKeptControls.concat(['template'])) $(id).addEventListener('change', keep);
  $('allow-invalid').addEventListener('change', templateChanged);
  // A line chosen: the rows judged again (an add-on's room changes with the lines), the preview redrawn.
  for (const id of kTextLines) $(id).addEventListener('change', templateChanged);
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

  // The printer: the printers there are (the print service's), the
  // system's default chosen at first, the choice kept with the controls.
  // Its saved correction is shown, and sheets printed, downloaded and
  // previewed carry it, as `--printer NAME` does; a printer with none saved
  // gets the saved default's, as the command line's --print=NAME does.
  let printers = {default: '', printers: [], installed: [], system_default: '', corrections: {}};
  const chosenPrinter = () => $('print-to').value || printers.system_default;
  function correctionPrinter() {
    const name = chosenPrinter();
    return name && Object.hasOwn(printers.corrections, name) ? name : '';
  }
  const decimals = new Intl.NumberFormat('es-ES', {maximumFractionDigits: 3, useGrouping: false});
  function correctionText(c) {
    return decimals.format(c.shift_right) + ' mm a la derecha, ' + decimals.format(c.shift_down) +
      ' mm abajo, escala ' + decimals.format(c.scale_right) + ' % × ' + decimals.format(c.scale_down) + ' %';
  }
  function showCorrection() {
    const name = chosenPrinter();
    const saved = name && printers.corrections[name];
    const fallback = printers.default && printers.corrections[printers.default];
    $('correction-shown').textContent = !name ? 'Sin impresoras que calibrar.'
      : '«' + name + '»: ' + (saved ? 'corrección guardada, ' + correctionText(saved) + '.'
        : 'sin corrección guardada (' + (fallback ? 'usa la de «' + printers.default + '»).' : 'imprime sin corregir).'));
    $('calibrate').disabled = !name;
  }
  function showPrinters(listed) {
    printers = Object.assign(printers, listed);
    const select = $('print-to');
    const chosen = select.value || keptPrinter;
    const installed = printers.installed || [];
    // A kept or saved printer the service does not list now is offered all the same.
    const names = installed.concat([chosen, ...printers.printers].filter((name) => name && !installed.includes(name)));
    select.replaceChildren(...(names.length ? [] : [new Option('la predeterminada del sistema', '')]),
      ...names.map((name) => new Option(name + (name === printers.system_default ? ' (la predeterminada)' : ''), name)));
    const first = names.includes(chosen) ? chosen : names.includes(printers.system_default) ? printers.system_default : names[0] || '';
    select.value = first;
    showCorrection();
    refresh();
  }
  async function reloadPrinters() {
    const answer = await fetch('api/printers?t=' + encodeURIComponent(token)).catch(() => null);
    if (answer !== null && answer.ok) showPrinters(await answer.json());
  }
  $('print-to').addEventListener('change', showCorrection);

  // The calibration of the chosen printer: its page printed (or
  // downloaded), the offsets read off it typed, checked and saved by the
  // program as `labelgen --printer NAME --shift … --scale … --save` saves them.
  const kOffsets = [['offset-right', 'shift_right', 0], ['offset-down', 'shift_down', 0],
    ['scale-across', 'scale_right', 100], ['scale-high', 'scale_down', 100]];
  const calibrationBody = () => ({settings: {sheet: sheetName()}, print_to: chosenPrinter()});
  function tell(lines, list, refused) {
    showMessages(lines.map((line) => line.replace(/^labelgen: /, '')), list);
    list.className = refused ? 'refused' : '';
  }
  $('calibrate').addEventListener('click', () => {
    const name = chosenPrinter();
    if (!name) return;
    $('calibration-printer').textContent = '«' + name + '»';
    $('calibration-sheet').textContent = sheetName();
    const saved = printers.corrections[name];
    for (const [id, key, none] of kOffsets) $(id).value = decimals.format(saved ? saved[key] : none);
    $('calibration-printed').replaceChildren();
    $('calibration-said').replaceChildren();
    $('calibration').showModal();
    $('calibration-print').focus();
  });
  $('calibration-close').addEventListener('click', () => $('calibration').close());
  $('calibration').addEventListener('close', () => setTimeout(toScan, 0));
  $('calibration-print').addEventListener('click', async () => {
    $('calibration-printed').replaceChildren();
    const answer = await post('api/calibration/print', calibrationBody());
    const result = answer === null ? {} : await answer.json().catch(() => ({}));
    tell(result.lines && result.lines.length ? result.lines : ['No se ha impreso nada: ' + whyFailed(answer)],
      $('calibration-printed'), result.status !== 0);
  });
  $('calibration-download').addEventListener('click', () => download('api/calibration', calibrationBody(), 'calibracion.pdf'));
  $('calibration-save').addEventListener('click', async () => {
    const correction = {printer: chosenPrinter()};
    for (const [id, key] of kOffsets) correction[key] = $(id).value;
    $('calibration-said').replaceChildren();
    const answer = await post('api/correction', {correction});
    const result = answer === null ? {} : await answer.json().catch(() => ({}));
    tell(result.lines && result.lines.length ? result.lines : ['No se ha guardado nada: ' + whyFailed(answer)],
      $('calibration-said'), result.status !== 0);
    if (result.status === 0) reloadPrinters();
  });

  restore();
  render();
  showMessages(listLines);

  const got = (path, what) => fetch(path + '?t=' + encodeURIComponent(token))
    .then((answer) => { if (!answer.ok) throw answer; return answer.json(); })
    .catch((answer) => { failed(what, 'No se ha podido leer ' + what + ': ' + whyFailed(answer instanceof Response ? answer : null)); throw answer; });
  got('api/printers', 'la lista de impresoras').then(showPrinters).catch(() => {});
  got('api/templates', 'la lista de plantillas').then((list) => {
    templates = list;
    if ($('template-search').value.trim()) searchTemplates();
    showTemplates();
    if (keptTemplate && [...$('template').options].some((option) => option.value === keptTemplate)) $('template').value = keptTemplate;
    keptTemplate = '';
    judge(rows.slice());
  }).catch(() => {});
})();
