#!/usr/bin/env node
// The page in Debian's headless Chromium, against the desktop program run headless on the
// same keys:
//   1. a key script played through the page's keyboard gives the same screens, pixel for
//      pixel: the title window, the main menu, the editing screen of the sample, the icon
//      editor; the keys of the program's shortcuts are held back from the browser;
//   2. a map edited and saved in the page is still there after a reload, byte for byte the
//      file that the desktop program saves for the same keys, and shows the same screen;
//   3. a PCX picture made in the page and downloaded with its button is byte for byte the
//      desktop program's;
//   4. a map, an icon library and a companion opened from the disk, each with its own button
//      of the page, load in the program as they load in the desktop's folder;
//   5. the mouse gives the desktop's screens, and the beeps sound through Web Audio at the
//      desktop's pitches, each at least as long;
//   6. the page's Export writes what plotwyn export writes on the desktop for the same words,
//      byte for byte once downloaded, and says which formats the page has not.
// Usage: node web/test/browser_test.mjs PAGE_DIR PLOTWYN_PROGRAM
// Prints one line per check and "N passed, N failed"; exits 1 when a check failed. A
// screen that differs is written as NAME-page.png beside NAME-desktop.png in the folder
// that the failure names.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { Chromium } from './chromium.mjs';
import { parseScript, press, keyEvent, moveMouse } from './keys.mjs';
import { decodePng } from './png.mjs';

const [pageDir, program] = process.argv.slice(2);
if (!pageDir || !program) {
  console.error('usage: browser_test.mjs PAGE_DIR PLOTWYN_PROGRAM');
  process.exit(2);
}
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const examples = path.join(root, 'examples');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'plotwyn-web-test-'));

// The examples' folder (and Files beside them) as the desktop program sees it, after each
// of Scripts in turn; the shots of script N are in shots-N.
function runDesktop(name, scripts, files = []) {
  const dir = path.join(work, name);
  fs.cpSync(examples, dir, { recursive: true });
  for (const file of files) fs.copyFileSync(file, path.join(dir, path.basename(file)));
  scripts.forEach((script, n) => {
    const scriptFile = path.join(work, `${name}-${n}.keys`);
    fs.writeFileSync(scriptFile, script);
    const shots = path.join(dir, `shots-${n}`);
    const run = spawnSync(path.resolve(program), ['--script', scriptFile, '--shots', shots], { cwd: dir });
    if (run.status !== 3 && run.status !== 0)
      throw new Error(`the desktop program ended with ${run.status}: ${run.stderr}`);
  });
  return dir;
}

// The page's folder, served on the loopback address.
function serve() {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  const server = http.createServer((request, response) => {
    const name = path.basename(new URL(request.url, 'http://x').pathname) || 'index.html';
    const file = path.join(pageDir, name);
    if (!fs.existsSync(file)) { response.writeHead(404).end(); return; }
    response.writeHead(200, { 'Content-Type': types[path.extname(name)] ?? 'application/octet-stream' });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

let passed = 0, failed = 0;
function check(ok, what, detail = '') {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${ok || !detail ? '' : ': ' + detail}`);
}

const waiting = 'Module.plotwynWaiting && Module.plotwynWaiting()';

async function canvasPicture(page) {
  const url = await page.evaluate("document.getElementById('screen').toDataURL('image/png')");
  return Buffer.from(url.slice(url.indexOf(',') + 1), 'base64');
}

// The RGBA pixels of two pictures that differ; -1 when their sizes differ.
function differingPixels(a, b) {
  if (a.width !== b.width || a.height !== b.height) return -1;
  let differing = 0;
  for (let i = 0; i < a.rgba.length; i += 4)
    if (a.rgba.readUInt32BE(i) !== b.rgba.readUInt32BE(i)) differing++;
  return differing;
}

// The canvas compared with a screenshot of the desktop program. A blinking cursor shows
// each of its pictures in turn, and the desktop's shot is one of them, so the canvas is
// looked at for a blink cycle and more before it counts as different.
async function compareScreen(page, shotsDir, name, label) {
  const expected = decodePng(fs.readFileSync(path.join(shotsDir, `${name}.png`)));
  const end = Date.now() + 1500;
  let png, differing;
  do {
    await page.until(waiting, `the page to wait (${label}, ${name})`);
    png = await canvasPicture(page);
    differing = differingPixels(decodePng(png), expected);
  } while (differing !== 0 && Date.now() < end);
  let detail = '';
  if (differing !== 0) {
    const shown = decodePng(png);
    fs.writeFileSync(path.join(shotsDir, `${name}-page.png`), png);
    detail = `${shown.width}x${shown.height} against ${expected.width}x${expected.height}, ` +
             `${differing} pixels differ; see ${shotsDir}/${name}-page.png`;
  }
  check(differing === 0, `${label}: ${name} is the desktop's screen pixel for pixel`, detail);
}

// Plays the script's keys, comparing the screen at each shot.
async function play(page, script, shotsDir, label) {
  for (const item of parseScript(script)) {
    await page.until(waiting, `the page to wait for a key (${label})`);
    if (item.key) await press(page, item.key);
    else if (item.mouse) await moveMouse(page, item.mouse);
    else await compareScreen(page, shotsDir, item.shot, label);
  }
  await page.until(waiting, `the page to wait after ${label}`);
}

// The page on a fresh folder: the browser's storage for the origin emptied first.
async function openFresh(browser, url) {
  const page = await browser.newPage();
  await page.send('Storage.clearDataForOrigin', { origin: new URL(url).origin, storageTypes: 'all' });
  await page.navigate(url);
  await page.until(waiting, 'the program to start');
  return page;
}

// A click of the page's element Id, as the user's: a file chooser or a download needs one.
async function clickElement(page, id) {
  const box = await page.evaluate(`(() => { const r = document.getElementById(${JSON.stringify(id)})
    .getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
  for (const type of ['mousePressed', 'mouseReleased'])
    await page.send('Input.dispatchMouseEvent', { type, x: box[0], y: box[1], button: 'left', clickCount: 1 });
}

// File from the disk into the folder through the page's button Id and the file chooser
// that it opens.
async function openThroughButton(page, id, file) {
  await page.send('Page.setInterceptFileChooserDialog', { enabled: true });
  const chooser = page.browser.waitFor('Page.fileChooserOpened', () => true, page.sessionId, 10000);
  await clickElement(page, id);
  const { backendNodeId } = await chooser;
  await page.send('DOM.setFileInputFiles', { files: [file], backendNodeId });
  const name = JSON.stringify(path.basename(file));
  await page.until(`(() => { try { return Module.plotwynReadFile(${name}).length > 0; } catch { return false; } })()`,
                   `${path.basename(file)} in the folder`);
}

// The file Name of the folder through the page's Download button, as the browser saved it;
// null when the download did not complete.
async function download(browser, page, downloads, name) {
  const listed = await page.evaluate(`(() => { const files = document.getElementById('files');
    files.dispatchEvent(new Event('focus')); files.value = ${JSON.stringify(name)};
    return files.value === ${JSON.stringify(name)}; })()`);
  if (!listed) return null;  // not in the folder: nothing to download
  const file = path.join(downloads, name);
  fs.rmSync(file, { force: true });
  const done = browser.waitFor('Browser.downloadProgress', (p) => p.state !== 'inProgress');
  await clickElement(page, 'download');
  const progress = await done;
  return progress.state === 'completed' && fs.existsSync(file) ? fs.readFileSync(file) : null;
}

// The page's Export with Words; resolves with the line of help it leaves.
async function exportInPage(page, words) {
  const before = await page.evaluate('Module.plotwynExports');
  await page.evaluate(`document.getElementById('export-words').value = ${JSON.stringify(words)}`);
  await clickElement(page, 'export');
  await page.until(`Module.plotwynExports > ${before}`, `the export of ${words}`);
  return page.evaluate("document.getElementById('help').textContent");
}

// Waits until whatever the program changed in its folder has reached the browser's storage.
async function filesKept(page) {
  await page.until('!Module.plotwynFolderChanged() && Module.plotwynWaiting()', 'the files to be kept');
}

const kScreens = `
  @shot title SPACE @shot main_menu "h" "e" @shot editing
  F2 @shot editing_fit ESC ESC "i" "e" DOWN ENTER @shot icon_editor`;
// The mouse: a click on a cell of the editing screen, the wheel, a right click on an empty
// cell that opens the chooser, a double click that takes the city there, and a drag.
const kMouse = `SPACE "h" "e" CLICK 420 150 @shot mouse_click WHEELDOWN 420 150 @shot mouse_wheel
  RCLICK 608 100 @shot mouse_chooser DCLICK 280 221 @shot mouse_placed
  DRAG 330 100 520 110 @shot mouse_drag`;
// Ctrl+Z and Ctrl+Y with nothing to undo or redo beep.
const kSound = `SPACE "i" CTRLZ CTRLY @shot after_beeps`;
// Erases a cell and places the city there, undoes that and redoes it (Ctrl+Z, Ctrl+Y),
// then saves the map over SAMPLE.MAP. No shot here: how often the cursor has blinked on
// the edited cell by then is a matter of time, and the desktop's run blinks once per key.
const kEdit = `SPACE "h" "e" RIGHT*3 DEL DOWN*2 INS DOWN*3 ENTER CTRLZ CTRLY ESC "s" "m" ENTER "y"`;
const kAfterReload = `SPACE "h" "e" @shot reloaded`;
// Loads ISLAND.MAP, which the page's Open button brought into the folder, and edits it.
const kOpened = `SPACE "h" "l" "ISLAND.MAP" ENTER "e" @shot opened`;
// Loads the icons of STYLES.ICO and the map STYLES.MAP, whose companion STYLES.MPX draws a
// layer of its own, paths, sides and labels.
const kOpenedSet = `SPACE "i" "l" "STYLES.ICO" ENTER ESC "h" "l" "STYLES.MAP" ENTER "e" @shot opened_set`;
const styles = ['MAP', 'ICO', 'MPX'].map((ext) => path.join(root, 'tests/app_data/extras', `STYLES.${ext}`));
// The export's words on the page and on the desktop: the two formats it has, options, a
// warning, and the formats it has not.
const kExports = [
  { words: 'SAMPLE.MAP SAMPLE.SVG', output: 'SAMPLE.SVG' },
  { words: 'SAMPLE.MAP BIG.PCX --scale 3 --numbers --inverse', output: 'BIG.PCX' },
  { words: 'STYLES.MAP "STYLES 2.SVG" --icons STYLES.ICO --regular', output: 'STYLES 2.SVG' },
  { words: 'SAMPLE.MAP PLAYER.PCX --player --jobs 4', output: 'PLAYER.PCX' },
];
const kNotInPage = ['png', 'pdf', 'tmx'];
// The headless program takes a shot even while the job polls for a cancel key; the page
// waits only when the job is done, so this script has none.
const kPcx = `SPACE "h" "s" "p" "SAMPLE.PCX" ENTER`;
// Keys that the browser has uses of its own: every one must reach the program alone. Every
// function key and Alt with every letter.
const kHeldKeys = [...Array.from({ length: 12 }, (_, i) => `F${i + 1}`),
                   ...Array.from('ABCDEFGHIJKLMNOPQRSTUVWXYZ', (letter) => `ALT${letter}`),
                   'CTRLS', 'CTRLZ', 'CTRLY', 'CTRLR', 'TAB', 'STAB', 'BKSP', 'SPACE', 'DOWN', 'PGDN'];

async function main() {
  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const downloads = path.join(work, 'downloads');
  fs.mkdirSync(downloads);
  const browser = await Chromium.start(downloads);
  try {
    // 1. The screens, and the held-back keys.
    {
      const desktop = runDesktop('screens', [kScreens]);
      const page = await openFresh(browser, url);
      await play(page, kScreens, path.join(desktop, 'shots-0'), 'screens');
      await page.evaluate(`window.plotwynSeen = [];
        document.addEventListener('keydown', (e) => window.plotwynSeen.push(e.defaultPrevented))`);
      for (const name of kHeldKeys) await press(page, keyEvent(name));
      const seen = await page.evaluate('window.plotwynSeen');
      const passedOn = kHeldKeys.filter((name, i) => seen[i] !== true);
      check(seen.length === kHeldKeys.length && passedOn.length === 0,
            'the program\'s keys are held back from the browser', `passed on: ${passedOn.join(' ')}`);
      check(page.errors.length === 0, 'screens: no errors in the page', page.errors.join('; '));
      await page.send('Page.close');
    }
    // The mouse.
    {
      const desktop = runDesktop('mouse', [kMouse]);
      const page = await openFresh(browser, url);
      await play(page, kMouse, path.join(desktop, 'shots-0'), 'mouse');
      // The city placed is unsaved: the page asks before a reload, and stays when told no.
      const asked = browser.waitFor('Page.javascriptDialogOpening', (d) => d.type === 'beforeunload', page.sessionId, 10000);
      await page.send('Page.reload');
      const dialog = await asked.then(() => true, () => false);
      if (dialog) await page.send('Page.handleJavaScriptDialog', { accept: false });
      check(dialog, 'mouse: with the city unsaved the page asks before a reload');
      await compareScreen(page, path.join(desktop, 'shots-0'), 'mouse_drag', 'mouse, kept');
      check(page.errors.length === 0, 'mouse: no errors in the page', page.errors.join('; '));
      await page.send('Page.close');
    }
    // The beeps: nothing to undo or redo in the Icon Editor menu.
    {
      const desktop = runDesktop('sound', [kSound]);
      const page = await openFresh(browser, url);
      await page.evaluate(`(() => {
        window.plotwynTones = []; window.plotwynOscillators = 0;
        const tone = Module.plotwynTone;
        Module.plotwynTone = (hertz) => { window.plotwynTones.push([hertz, performance.now()]); tone(hertz); };
        const create = AudioContext.prototype.createOscillator;
        AudioContext.prototype.createOscillator = function () { window.plotwynOscillators++; return create.call(this); };
      })()`);
      await play(page, kSound, path.join(desktop, 'shots-0'), 'sound');
      const calls = await page.evaluate('window.plotwynTones');
      const heard = [];
      calls.forEach(([hertz, at], i) => {
        if (hertz > 0 && i + 1 < calls.length) heard.push([hertz, calls[i + 1][1] - at]);
      });
      const expected = fs.readFileSync(path.join(desktop, 'shots-0', 'sound.log'), 'utf8')
        .trim().split('\n').map((line) => line.split(' ').map(Number));
      const same = heard.length === expected.length && heard.every(([hertz, ms], i) =>
        hertz === expected[i][0] && ms >= expected[i][1] - 5);
      check(expected.length > 0 && same, 'sound: the beeps are the desktop\'s',
            `page ${JSON.stringify(heard)} against ${JSON.stringify(expected)}`);
      check(await page.evaluate('window.plotwynOscillators') === expected.length,
            'sound: each beep is a Web Audio oscillator');
      await page.send('Page.close');
    }
    // 2. Edited, saved, reloaded.
    {
      const desktop = runDesktop('edit', [kEdit, kAfterReload]);
      const page = await openFresh(browser, url);
      const original = Buffer.from(await page.evaluate("Array.from(Module.plotwynReadFile('SAMPLE.MAP'))"));
      await play(page, kEdit, path.join(desktop, 'shots-0'), 'edit');
      await filesKept(page);
      await page.reload();
      await page.until(waiting, 'the program to start again');
      const kept = Buffer.from(await page.evaluate("Array.from(Module.plotwynReadFile('SAMPLE.MAP'))"));
      const expected = fs.readFileSync(path.join(desktop, 'SAMPLE.MAP'));
      check(!expected.equals(original), 'edit: the desktop program changed the map');
      check(kept.equals(expected), 'edit: the saved map survives a reload as the desktop saves it',
            `${kept.length} bytes against ${expected.length}`);
      await play(page, kAfterReload, path.join(desktop, 'shots-1'), 'reload');
      check(page.errors.length === 0, 'edit: no errors in the page', page.errors.join('; '));
      await page.send('Page.close');
    }
    // A map from the disk: the edited map as ISLAND.MAP, opened through the page's button.
    {
      const island = path.join(work, 'ISLAND.MAP');
      fs.copyFileSync(path.join(work, 'edit', 'SAMPLE.MAP'), island);
      const desktop = runDesktop('open', [kOpened], [island]);
      const page = await openFresh(browser, url);
      await openThroughButton(page, 'open-map', island);
      await filesKept(page);
      const opened = Buffer.from(await page.evaluate("Array.from(Module.plotwynReadFile('ISLAND.MAP'))"));
      check(opened.equals(fs.readFileSync(island)), 'open: the file from the disk is in the folder byte for byte');
      await play(page, kOpened, path.join(desktop, 'shots-0'), 'open');
      check(page.errors.length === 0, 'open: no errors in the page', page.errors.join('; '));
      await page.send('Page.close');
    }
    // A map, its icons and its companion, each through its own button, kept across a reload.
    {
      const desktop = runDesktop('open-set', [kOpenedSet], styles);
      const page = await openFresh(browser, url);
      const buttons = ['open-map', 'open-icons', 'open-companion'];
      for (const [i, file] of styles.entries()) await openThroughButton(page, buttons[i], file);
      await filesKept(page);
      await page.reload();
      await page.until(waiting, 'the program to start again');
      await play(page, kOpenedSet, path.join(desktop, 'shots-0'), 'open set');
      check(page.errors.length === 0, 'open set: no errors in the page', page.errors.join('; '));
      await page.send('Page.close');
    }
    // 3. A PCX picture, downloaded.
    {
      const desktop = runDesktop('pcx', [kPcx]);
      const made = fs.readdirSync(desktop).filter((n) => /\.PCX$/i.test(n));
      check(made.length === 1, 'pcx: the desktop program wrote one PCX file', made.join(' '));
      const page = await openFresh(browser, url);
      await play(page, kPcx, path.join(desktop, 'shots-0'), 'pcx');
      await filesKept(page);
      const name = made[0];
      const bytes = await download(browser, page, downloads, name);
      check(bytes !== null && bytes.equals(fs.readFileSync(path.join(desktop, name))),
            `pcx: ${name} downloaded from the page is the desktop's file byte for byte`,
            bytes ? 'the bytes differ' : 'the download did not complete');
      check(page.errors.length === 0, 'pcx: no errors in the page', page.errors.join('; '));
      await page.send('Page.close');
    }
    // 6. The page's Export against plotwyn export on the desktop.
    {
      const desktop = runDesktop('export', [], styles);
      const page = await openFresh(browser, url);
      for (const file of styles) await openThroughButton(page, 'open-map', file);
      for (const { words, output } of kExports) {
        const quoted = Array.from(words.matchAll(/"([^"]*)"|(\S+)/g), (m) => m[1] ?? m[2]);
        const run = spawnSync(path.resolve(program), ['export', ...quoted], { cwd: desktop });
        const said = await exportInPage(page, words);
        const bytes = await download(browser, page, downloads, output);
        const expected = fs.readFileSync(path.join(desktop, output));
        check(run.status === 0 && bytes !== null && bytes.equals(expected),
              `export ${words}: the download is the desktop's file byte for byte`,
              `desktop status ${run.status}, page said "${said}", ${bytes ? bytes.length : 'no'} bytes against ${expected.length}`);
      }
      for (const format of kNotInPage) {
        const said = await exportInPage(page, `SAMPLE.MAP OUT.${format.toUpperCase()}`);
        const names = await page.evaluate("Array.from(document.getElementById('files').options, (o) => o.value)");
        check(said.includes(`${format} (`) && said.includes('not in this build') && !names.includes(`OUT.${format.toUpperCase()}`),
              `export: ${format} is refused in the page with a word, and nothing is written`, `page said "${said}"`);
      }
      check(page.errors.length === 0, 'export: no errors in the page', page.errors.join('; '));
      await page.send('Page.close');
    }
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  if (failed === 0) fs.rmSync(work, { recursive: true, force: true });
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(`browser test: ${error.stack ?? error}`);
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
