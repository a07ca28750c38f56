#!/usr/bin/env node
// The page in headless Chromium: how soon it waits for the first key after the load starts,
// and what it costs while it waits in each waiting state (the title window, the main menu,
// the editing screen's blinking cursor, a line input's blinking cursor): the CPU time of all
// of Chromium's processes over a span, read from /proc, as a share of one core; the time the
// page's own main thread spent in its tasks (the browser's TaskDuration, which the rest of a
// loaded machine does not blur), as a share of the span; and how often the program's waits
// wake the page.
//
//   node bench/web_page.mjs PAGE_DIR [SECONDS]      default 10 s per state
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { Chromium } from '../web/test/chromium.mjs';
import { parseScript, press } from '../web/test/keys.mjs';

const [pageDir, secondsText] = process.argv.slice(2);
const seconds = Number(secondsText ?? 10);

// User and system time, in clock ticks, of the process and everything below it.
function treeTicks(pid) {
  let ticks = 0;
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try { stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8'); } catch { continue; }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    if (Number(entry) === pid || isBelow(Number(entry), pid)) ticks += Number(fields[11]) + Number(fields[12]);
  }
  return ticks;
}
function isBelow(pid, ancestor) {
  for (let p = pid; p > 1;) {
    let stat;
    try { stat = fs.readFileSync(`/proc/${p}/stat`, 'utf8'); } catch { return false; }
    p = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    if (p === ancestor) return true;
  }
  return false;
}

const server = http.createServer((request, response) => {
  const file = path.join(pageDir, path.basename(new URL(request.url, 'http://x').pathname) || 'index.html');
  if (!fs.existsSync(file)) { response.writeHead(404).end(); return; }
  const type = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' }[path.extname(file)];
  response.writeHead(200, { 'Content-Type': type ?? 'application/octet-stream' });
  response.end(fs.readFileSync(file));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/index.html`;
const browser = await Chromium.start();
const ticksPerSecond = 100;
try {
  const page = await browser.newPage();
  await page.send('Performance.enable');
  const taskSeconds = async () =>
    (await page.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const waits = 'window.plotwynWaits ?? 0';
  // Each state is measured as it rests: from 5 s on, after the title window's hint (4 s).
  const measure = async (name) => {
    await new Promise((resolve) => setTimeout(resolve, 5000));
    const before = treeTicks(browser.child.pid), start = Date.now(), woken = await page.evaluate(waits);
    const tasksBefore = await taskSeconds();
    await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
    const spent = (treeTicks(browser.child.pid) - before) / ticksPerSecond;
    const tasks = (await taskSeconds()) - tasksBefore;
    const elapsed = (Date.now() - start) / 1000;
    const rate = ((await page.evaluate(waits)) - woken) / elapsed;
    console.log(`${name}: ${(100 * spent / elapsed).toFixed(2)}% of a core, the page's main thread ` +
                `${(100 * tasks / elapsed).toFixed(3)}%, ${rate.toFixed(1)} wakes a second`);
  };
  // What the browser costs by itself, for comparison.
  await measure('an empty tab (the browser alone)');
  await page.navigate(url);
  await page.until('Module.plotwynWaiting && Module.plotwynWaiting()', 'the first wait');
  await page.evaluate(`(() => { window.plotwynWaits = 0; const wait = Module.plotwynWait;
    Module.plotwynWait = (ms, kind) => { window.plotwynWaits++; return wait(ms, kind); }; })()`);
  const ready = await page.evaluate('Module.plotwynReadyAt');
  console.log(`waiting for the first key ${ready.toFixed(0)} ms after the load started`);
  const states = [['title window', ''], ['main menu', 'SPACE'], ['editing screen', '"h" "e"'],
                  ['line input (save map)', 'ESC "s" "m"']];
  for (const [name, keys] of states) {
    for (const item of parseScript(keys)) await press(page, item.key);
    await page.until('Module.plotwynWaiting()', name);
    await measure(name);
  }
} finally {
  await browser.close();
  server.close();
}
