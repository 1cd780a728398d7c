// The game in a real browser: Debian's Chromium (headless, SwiftShader's WebGL 2), driven
// by playwright-core, with touches sent as touch events through the DevTools protocol.
//
//   node tests/web/browser.test.mjs      (QT_WEB_SITE, QT_NATIVE_GAME, QT_WEB_OUT override
//                                         the built page, the native game and where the
//                                         screenshot and timings go)
import { test, before, after, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from '../../web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const site = process.env.QT_WEB_SITE || path.join(root, 'build/web/site');
const nativeGame = process.env.QT_NATIVE_GAME || path.join(root, 'build/dev/quobble-tennis');
const out = process.env.QT_WEB_OUT || path.join(root, 'build/web/test-output');
const { chromium } = await import(path.join(root, 'build/web/node/node_modules/playwright-core/index.mjs'));

const VIEW = { width: 1136, height: 640 };
let browser, server, url;
const timings = {};

before(async () => {
  fs.mkdirSync(out, { recursive: true });
  server = await startServer(site, { mounts: { '/tests': path.join(root, 'tests') } });
  url = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({
    executablePath: process.env.QT_CHROMIUM || '/usr/bin/chromium',
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
  fs.writeFileSync(path.join(out, 'timings.json'), JSON.stringify(timings, null, 2) + '\n');
});

// Every context a test opens is closed after it, passed or not: a game left running in a
// background page would slow every later test.
const contexts = [];
const newContext = async () => {
  const ctx = await browser.newContext({ viewport: VIEW, hasTouch: true });
  contexts.push(ctx);
  return ctx;
};
afterEach(async () => {
  while (contexts.length) await contexts.pop().close().catch(() => {});
});

// A page of its own (fresh storage unless a context is given) that records the game's log
// and every error the page reports.
async function openPage(context) {
  const ctx = context || (await newContext());
  const page = await ctx.newPage();
  page.log = [];
  page.errors = [];
  page.on('console', (m) => {
    page.log.push(m.text());
    if (m.type() === 'error') page.errors.push(m.text());
  });
  page.on('pageerror', (e) => page.errors.push(e.message));
  page.cdp = await ctx.newCDPSession(page);
  return page;
}

// Navigates and waits for the game's first frame (or, for a headless run, its exit);
// the milliseconds from navigation.
async function start(page, args = '', { exit = false } = {}) {
  const t0 = Date.now();
  await page.goto(url + (args ? '?args=' + encodeURIComponent(args) : ''));
  if (exit) await page.waitForFunction(() => window.qtExitCode !== undefined, null, { timeout: 60000 });
  else await page.waitForFunction(() => window.qtTimes && window.qtTimes.firstFrame, null, { timeout: 30000 });
  return Date.now() - t0;
}

const state = (page) => page.evaluate(() => JSON.parse(Module.ccall('qt_state_json', 'string')));

async function waitForLog(page, text, from = 0, timeout = 20000) {
  const t0 = Date.now();
  for (;;) {
    const i = page.log.findIndex((l, k) => k >= from && l.includes(text));
    if (i >= 0) return i;
    if (Date.now() - t0 > timeout) throw new Error(`no "${text}" in the log after ${timeout} ms:\n${page.log.slice(-15).join('\n')}`);
    await page.waitForTimeout(50);
  }
}

// Where the runner would tap the named object, in the page's CSS pixels.
async function pointOf(page, name) {
  const p = await page.evaluate((n) => {
    const s = Module.ccall('qt_screen_point', 'string', ['string'], [n]);
    if (!s) return null;
    const c = document.getElementById('canvas');
    const [x, y] = s.split(' ').map(Number);
    return { x: (x * c.clientWidth) / c.width, y: ((c.height - y) * c.clientHeight) / c.height };
  }, name);
  assert.ok(p, `"${name}" is not on the screen`);
  return p;
}

// The touch points are every finger on the screen; Chromium turns the change from the last
// event into touch starts, moves and ends, as a phone's screen reports them.
const touch = (page, type, points) =>
  page.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id ?? 0 })) });

// One display frame later: each move of a swipe reaches the game in a frame of its own,
// however slow the machine draws.
const nextFrame = (page) => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));

// An upward flick through the ball; `during(step)` may add touches of other fingers.
async function swipe(page, from, during = async () => {}) {
  const at = (i) => ({ x: from.x, y: from.y + 30 - i * 60, id: 0 });
  await touch(page, 'touchStart', [at(0)]);
  for (let i = 1; i <= 4; ++i) {
    await nextFrame(page);
    await during(i, at(i));
    await touch(page, 'touchMove', [at(i)]);
  }
  await touch(page, 'touchEnd', []);
}

// Taps where the named control rests (a sliding control is tapped once it has stopped).
async function tap(page, name) {
  let p = await pointOf(page, name);
  for (let still = 0, k = 0; still < 3 && k < 300; ++k) {
    await nextFrame(page);
    const q = await pointOf(page, name);
    still = Math.abs(q.x - p.x) < 0.5 && Math.abs(q.y - p.y) < 0.5 ? still + 1 : 0;
    p = q;
  }
  await touch(page, 'touchStart', [p]);
  await nextFrame(page);
  await nextFrame(page);
  await touch(page, 'touchEnd', []);
}

async function waitForGameTime(page, seconds) {
  await page.waitForFunction((t) => JSON.parse(Module.ccall('qt_state_json', 'string')).time >= t, seconds, { timeout: 20000 });
}

async function waitForTimeScale(page, scale) {
  await page.waitForFunction(
    (s) => JSON.parse(Module.ccall('qt_state_json', 'string')).timeScale === s, scale, { timeout: 5000 })
    .catch(async (e) => {
      await page.screenshot({ path: path.join(out, `time-scale-not-${scale}.png`) });
      throw new Error(`time scale not ${scale}: ${e.message}\n${page.log.slice(-12).join('\n')}`);
    });
}

async function waitForScene(page, name) {
  await page.waitForFunction((n) => JSON.parse(Module.ccall('qt_state_json', 'string')).scene === n, name, { timeout: 20000 })
    .catch(async (e) => {
      await page.screenshot({ path: path.join(out, `no-scene-${name}.png`) });
      throw new Error(`no scene "${name}": ${e.message}\n${page.log.slice(-12).join('\n')}`);
    });
}

test('the main menu in a page: a real first picture from the first download, the rest after it, Play opens the venues', async () => {
  const page = await openPage();
  timings.firstVisitMs = await start(page);
  timings.firstVisitPage = await page.evaluate(() => window.qtTimes);
  assert.equal((await state(page)).scene, 'menu_main');
  // The download budget: every response that ended before the first frame, as it came
  // over the wire (brotli bodies and their headers), at most 1,000,000 bytes.
  timings.firstFrameDownloads = await page.evaluate(() => performance.getEntries()
    .filter((e) => e.transferSize !== undefined && e.responseEnd <= window.qtTimes.firstFrame)
    .map((e) => ({ name: e.name.replace(location.origin, ''), body: e.encodedBodySize, transfer: e.transferSize })));
  const transferred = timings.firstFrameDownloads.reduce((sum, e) => sum + e.transfer, 0);
  assert.ok(transferred > 400000, `only ${transferred} bytes before the first frame: the figure is not measuring`);
  assert.ok(transferred <= 1000000, `${transferred} bytes before the main menu's first frame`);
  // Everything the menu's first frame asks for is in the first download; only the music
  // (which starts once the rest is in) may be reported missing.
  const missing = page.log.filter((l) => l.includes('missing resource') && !l.includes('"Music/theme"'));
  assert.deepEqual(missing, []);
  await page.waitForTimeout(1500);
  const shot = path.join(out, 'first-frames.png');
  await page.screenshot({ path: shot });
  // A blank or one-colour canvas compresses to a few kilobytes; the court behind the
  // menu, its title and buttons take far more.
  assert.ok(fs.statSync(shot).size > 100000, `the first frames look empty (${shot})`);

  // The rest of the resources follow the first frame into the game's files, and the
  // menu's music starts with them.
  await page.waitForFunction(() => window.qtTimes.more && !window.qtTimes.holdingTaps, null, { timeout: 20000 });
  assert.ok(await page.evaluate(() => Module.FS.analyzePath('/Resources/Music/theme.ogg').exists));
  assert.deepEqual((await state(page)).music, { clip: true, playing: true });

  // A touch on Play leads to the venues, whose pictures are all there.
  const mark = page.log.length;
  await tap(page, 'Play');
  await waitForScene(page, 'menu_selectlocation');
  assert.deepEqual(page.log.slice(mark).filter((l) => l.includes('missing resource')), []);
  assert.deepEqual(page.errors, []);
});

test('the match in a page: touch serves, buttons, a second finger, a hidden page', async () => {
  const page = await openPage();
  await start(page, '--scene game');
  assert.equal((await state(page)).scene, 'game');

  // A tap on a button: pause, then continue.
  await waitForLog(page, 'ENABLE TOUCH');
  await tap(page, 'pause');
  await waitForTimeScale(page, 0);
  await tap(page, 'continueButton');
  await waitForTimeScale(page, 1);

  // The serve: a swipe across the ball hits it, and the ball's flight ends in a call (a
  // ball left hovering is never called). Meanwhile a second finger taps the pause control:
  // it changes nothing.
  const pause = await pointOf(page, 'pause');
  const mark = page.log.length;
  await swipe(page, await pointOf(page, 'FingerTouchArea'), async (i, first) => {
    if (i === 1) await touch(page, 'touchStart', [first, { ...pause, id: 1 }]);
    if (i === 3) await touch(page, 'touchMove', [first]);
  });
  await waitForLog(page, 'TOUCH START', mark);
  await waitForLog(page, 'REFEREE', mark);
  assert.equal((await state(page)).timeScale, 1, 'the second finger paused the match');

  // The second serve replays the serve's sound on the same source (a stopped one, which
  // the browser's OpenAL once could not seek): it goes, and so does the game.
  await waitForGameTime(page, (await state(page)).time + 5);
  const again = page.log.length;
  await swipe(page, await pointOf(page, 'FingerTouchArea'));
  await waitForLog(page, 'TOUCH START', again);
  await waitForLog(page, 'REFEREE', again);

  // Leaving the page and coming back finds the match paused. Headless Chromium keeps
  // every page visible, so the page's visibility is switched as a phone switches it.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await page.waitForTimeout(200);
  await setHidden(false);
  await waitForTimeScale(page, 0);

  assert.deepEqual(page.errors, []);
});

test('saves survive a reload; a damaged save starts the game afresh and is kept aside', async () => {
  const ctx = await newContext();
  const page = await openPage(ctx);
  // A lost match (headless, in the page) saves: its achievement goes with the save.
  await start(page, '--headless --scene game --script /tests/web/lose-match.script', { exit: true });
  assert.equal(await page.evaluate(() => window.qtExitCode), 0, page.log.slice(-10).join('\n'));
  await page.waitForFunction(() => !Module.qtSyncing());

  await start(page); // the game itself (its main menu), on a new page load
  const unlocked = (st) => st.gameServices.achievements.filter((a) => a.completed).map((a) => a.id);
  assert.deepEqual(unlocked(await state(page)), ['achievement_no_hands_no_match']);
  assert.ok((await page.evaluate(() => Module.FS.readdir('/data'))).includes('prefs.json'));

  // Damage the stored file, as a crash in the middle of a write on another engine might.
  await page.evaluate(() => { Module.FS.writeFile('/data/prefs.json', '{"save": "{\\"stars\\": [1,'); Module.qtPersist(); });
  await page.waitForFunction(() => !Module.qtSyncing());
  const errorsBefore = page.errors.length;
  await page.reload();
  await page.waitForFunction(() => window.qtTimes && window.qtTimes.firstFrame);
  assert.deepEqual(unlocked(await state(page)), []);
  assert.match(page.errors.slice(errorsBefore).join('\n'), /prefs\.json is not UTF-8 JSON\b.*; kept as \/data\/prefs\.json\.bad-1/);
  // Kept in the database too: still there after one more reload.
  await page.waitForFunction(() => !Module.qtSyncing());
  await page.reload();
  await page.waitForFunction(() => window.qtTimes && window.qtTimes.firstFrame);
  const files = await page.evaluate(() => Module.FS.readdir('/data'));
  assert.ok(files.includes('prefs.json.bad-1'), files.join(' '));
  assert.ok(!files.includes('prefs.json.bad-2'), files.join(' '));
});

test('after one visit the game starts offline', async () => {
  const own = await startServer(site);
  const ownUrl = `http://127.0.0.1:${own.address().port}/`;
  const ctx = await newContext();
  const page = await openPage(ctx);
  await page.goto(ownUrl);
  await page.waitForFunction(() => window.qtTimes && window.qtTimes.firstFrame);
  await page.waitForFunction(async () => (await navigator.serviceWorker.ready) && !!navigator.serviceWorker.controller ||
                                          (await navigator.serviceWorker.ready).active?.state === 'activated', null, { timeout: 20000 });
  const t0 = Date.now();
  await page.reload();
  await page.waitForFunction(() => window.qtTimes && window.qtTimes.firstFrame);
  timings.repeatVisitMs = Date.now() - t0;
  timings.repeatVisitPage = await page.evaluate(() => window.qtTimes);

  own.closeAllConnections?.();
  await new Promise((resolve) => own.close(resolve));
  await page.reload();
  await page.waitForFunction(() => window.qtTimes && window.qtTimes.firstFrame, null, { timeout: 20000 });
  assert.deepEqual(page.errors, []);
});

// The page and the native game compute the same bits (the game's own transcendental
// functions, which Bullet calls too, in place of each C library's), so a match's log agrees
// line for line, launch velocities and all.
function compareLogs(native, web, seed) {
  const n = Math.min(native.length, web.length);
  for (let i = 0; i < n; ++i) assert.equal(web[i], native[i], `seed ${seed}, line ${i + 1}`);
  assert.equal(web.length, native.length, `seed ${seed}: ${web.length} lines in the page, ${native.length} natively`);
}

// The native game on each command line, a few at a time, while the page plays them one after
// another: a match takes the sanitized build about ten seconds.
function nativeRuns(argLists) {
  const limit = Math.max(1, Math.floor(os.availableParallelism() / 2));
  const queue = [];
  let running = 0;
  const next = () => {
    if (running >= limit || !queue.length) return;
    const { args, resolve } = queue.shift();
    ++running;
    execFile(nativeGame, args, { encoding: 'utf8', maxBuffer: 64 << 20 }, (error, stdout, stderr) => {
      --running;
      resolve({ status: error ? (error.code ?? 1) : 0, stdout, stderr });
      next();
    });
  };
  return argLists.map((args) => new Promise((resolve) => { queue.push({ args, resolve }); next(); }));
}

test('a simulated match makes the same calls and result in the page as natively', async () => {
  assert.ok(fs.existsSync(nativeGame), `no native game at ${nativeGame}`);
  const page = await openPage();
  const seeds = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12];
  const argsOf = (seed) => ['--simulate', 'match', '--seed', String(seed)];
  const natives = nativeRuns(seeds.map(argsOf));
  const lines = (text) => text.filter((l) => l.startsWith('{"event"'));
  for (const [k, seed] of seeds.entries()) {
    page.log = [];
    await start(page, argsOf(seed).join(' '), { exit: true });
    const native = await natives[k];
    assert.equal(native.status, 0, native.stderr);
    compareLogs(lines(native.stdout.trim().split('\n')), lines(page.log), seed);
  }
});
