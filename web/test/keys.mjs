// A key script (the --script format) as the page's keyboard events: each key as the
// DevTools protocol's key-down and key-up, the way a keyboard gives it to the browser.

const kAlt = 1, kCtrl = 2, kShift = 8;

// Script names -> KeyboardEvent key, code and Windows key code.
const kNamed = {
  ESC: ['Escape', 'Escape', 27], ENTER: ['Enter', 'Enter', 13], TAB: ['Tab', 'Tab', 9],
  BKSP: ['Backspace', 'Backspace', 8], SPACE: [' ', 'Space', 32],
  UP: ['ArrowUp', 'ArrowUp', 38], DOWN: ['ArrowDown', 'ArrowDown', 40],
  LEFT: ['ArrowLeft', 'ArrowLeft', 37], RIGHT: ['ArrowRight', 'ArrowRight', 39],
  HOME: ['Home', 'Home', 36], END: ['End', 'End', 35], PGUP: ['PageUp', 'PageUp', 33],
  PGDN: ['PageDown', 'PageDown', 34], INS: ['Insert', 'Insert', 45], DEL: ['Delete', 'Delete', 46],
};
// Script names for a key with a modifier: prefix -> modifier and the plain name.
const kPrefixed = [
  [/^C(HOME|END|PGUP|PGDN|LEFT|RIGHT|BKSP)$/, kCtrl], [/^STAB$/, kShift, 'TAB'],
  [/^SF(\d+)$/, kShift, 'F'], [/^CF(\d+)$/, kCtrl, 'F'], [/^AF(\d+)$/, kAlt, 'F'],
  [/^ALT([A-Z0-9])$/, kAlt, ''], [/^CTRL([A-Z])$/, kCtrl, ''],
];

function character(c, modifiers = 0) {
  let code = '';
  if (/[a-z]/i.test(c)) code = 'Key' + c.toUpperCase();
  else if (/[0-9]/.test(c)) code = 'Digit' + c;
  else if (c === ' ') code = 'Space';
  const shift = /[A-Z]/.test(c) ? kShift : 0;
  const text = modifiers & (kAlt | kCtrl) ? '' : c;
  return { key: c, code, keyCode: c.toUpperCase().charCodeAt(0), modifiers: modifiers | shift, text };
}

function named(name, modifiers = 0) {
  const f = /^F(\d+)$/.exec(name);
  if (f) return { key: name, code: name, keyCode: 111 + Number(f[1]), modifiers, text: '' };
  const entry = kNamed[name];
  if (!entry) return null;
  const [key, code, keyCode] = entry;
  const text = modifiers === 0 && (name === 'SPACE' || name === 'ENTER') ? (name === 'SPACE' ? ' ' : '\r') : '';
  return { key, code, keyCode, modifiers, text };
}

// One script key as a key event; an error for a name the table lacks.
export function keyEvent(token) {
  const plain = named(token);
  if (plain) return plain;
  for (const [pattern, modifiers, base] of kPrefixed) {
    const m = pattern.exec(token);
    if (!m) continue;
    if (base === '') return character(m[1].toLowerCase(), modifiers);
    const event = named(base === undefined ? m[1] : base === 'F' ? 'F' + m[1] : base, modifiers);
    if (event) return event;
  }
  throw new Error(`the browser test has no key for the script token ${token}`);
}

// C's lround: halves away from zero.
const lround = (v) => Math.sign(v) * Math.round(Math.abs(v));

// A mouse token's events at pixels of the picture, as the DevTools protocol's mouse events.
function mouseEvents(name, v) {
  const at = (type, x, y, extra = {}) => ({ type, x, y, button: 'none', clickCount: 0, ...extra });
  const click = (x, y, button, count) => [
    at('mousePressed', x, y, { button, clickCount: count, buttons: button === 'left' ? 1 : 2 }),
    at('mouseReleased', x, y, { button, clickCount: count })];
  if (name === 'CLICK') return click(v[0], v[1], 'left', 1);
  if (name === 'DCLICK') return [...click(v[0], v[1], 'left', 1), ...click(v[0], v[1], 'left', 2)];
  if (name === 'RCLICK') return click(v[0], v[1], 'right', 1);
  if (name === 'WHEELUP' || name === 'WHEELDOWN')
    return [at('mouseWheel', v[0], v[1], { deltaX: 0, deltaY: name === 'WHEELUP' ? -100 : 100 })];
  const [x1, y1, x2, y2] = v;
  const steps = Math.max(Math.abs(x2 - x1), Math.abs(y2 - y1));
  const moves = [];
  for (let i = 1; i <= steps; ++i)
    moves.push(at('mouseMoved', x1 + lround((x2 - x1) * i / steps), y1 + lround((y2 - y1) * i / steps),
                  { button: 'left', buttons: 1 }));
  return [at('mousePressed', x1, y1, { button: 'left', clickCount: 1, buttons: 1 }), ...moves,
          at('mouseReleased', x2, y2, { button: 'left', clickCount: 1 })];
}
const kMouseTokens = { CLICK: 2, DCLICK: 2, RCLICK: 2, WHEELUP: 2, WHEELDOWN: 2, DRAG: 4 };

// The script's items: {key: event}, {mouse: events} and {shot: name}, with KEY*N repeated.
export function parseScript(text) {
  const items = [];
  const tokens = text.replace(/#[^\n]*/g, '').match(/"(?:\\.|[^"\\])*"|\S+/g) ?? [];
  for (let i = 0; i < tokens.length; ++i) {
    const token = tokens[i];
    if (token === '@shot') {
      items.push({ shot: tokens[++i] });
    } else if (kMouseTokens[token] !== undefined) {
      const v = tokens.slice(i + 1, i + 1 + kMouseTokens[token]).map(Number);
      i += kMouseTokens[token];
      items.push({ mouse: mouseEvents(token, v) });
    } else if (token.startsWith('"')) {
      for (const c of token.slice(1, -1).replace(/\\(.)/g, '$1')) items.push({ key: character(c) });
    } else {
      const [name, count] = token.split('*');
      for (let n = 0; n < Number(count ?? 1); ++n) items.push({ key: keyEvent(name) });
    }
  }
  return items;
}

// Presses the key in the page as a keyboard does: down, then up.
export async function press(page, event) {
  const common = { key: event.key, code: event.code, windowsVirtualKeyCode: event.keyCode,
    nativeVirtualKeyCode: event.keyCode, modifiers: event.modifiers };
  await page.send('Input.dispatchKeyEvent', { type: event.text ? 'keyDown' : 'rawKeyDown', text: event.text || undefined, ...common });
  await page.send('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
}

// Gives the page the mouse events at the picture's pixels: each at the middle of its pixel
// on the canvas as the page shows it.
export async function moveMouse(page, events) {
  const box = await page.evaluate(`(() => { const c = document.getElementById('screen');
    const r = c.getBoundingClientRect(); return [r.left, r.top, r.width / c.width, r.height / c.height]; })()`);
  for (const event of events) {
    await page.send('Input.dispatchMouseEvent',
      { ...event, x: box[0] + (event.x + 0.5) * box[2], y: box[1] + (event.y + 0.5) * box[3] });
  }
}
