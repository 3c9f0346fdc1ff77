// The browser game played in headless Chromium: served from 127.0.0.1 as any
// static host would, driven through its page (taps as touch events), read
// back through what the page writes into the DOM.
//   node tests/web/browser_test.mjs [build/web] [build/default/bin/liftsiege]
// Chromium is found on PATH, or set LIFTSIEGE_CHROMIUM.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join, extname, resolve, sep } from 'node:path';
import assert from 'node:assert/strict';

const root = resolve(process.argv[2] || 'build/web');
const desktopGame = resolve(process.argv[3] || 'build/default/bin/liftsiege');
const scratch = mkdtempSync(join(tmpdir(), 'liftsiege-web-'));
// The phone the page is tried on: upright, touch, at the desktop window's size.
const phone = { viewport: { width: 540, height: 960 }, hasTouch: true, isMobile: true, deviceScaleFactor: 1 };

function findChromium() {
  if (process.env.LIFTSIEGE_CHROMIUM) return process.env.LIFTSIEGE_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      if (dir && existsSync(join(dir, name))) return join(dir, name);
    }
  }
  throw new Error('no chromium on PATH; set LIFTSIEGE_CHROMIUM');
}

// The folder, plus the test's own files under /scratch/.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
function serve() {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const [base, rest] = path.startsWith('/scratch/') ? [scratch, path.slice(9)] : [root, path.slice(1) || 'index.html'];
    const file = resolve(base, rest);
    if (!file.startsWith(base + sep) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[extname(file)] || 'text/plain' });
    response.end(readFileSync(file));
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

const server = await serve();
const site = `http://127.0.0.1:${server.address().port}/`;
const address = (args = [], extra = '') => site + '?' + args.map((a) => 'arg=' + encodeURIComponent(a)).join('&') + extra;

let profileCount = 0;
async function openBrowser(profile = join(scratch, 'profile-' + ++profileCount)) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run'];
  const context = await chromium.launchPersistentContext(profile, { executablePath: findChromium(), args, ...phone });
  return { context, profile };
}

const stateOf = (page) => page.evaluate(() => ({ ...document.getElementById('state').dataset }));
async function waitFor(page, what, test, seconds) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const state = await stateOf(page);
    if (test(state)) return state;
    if (state.run === 'ended' && !test(state)) throw new Error(`${what}: the game ended first (${JSON.stringify(state)})`);
    if (Date.now() > until) throw new Error(`${what}: not within ${seconds} s (${JSON.stringify(state)})`);
    await page.waitForTimeout(250);
  }
}
const storeOf = async (page) => {
  await waitFor(page, 'the game to start', (s) => s.run === 'running', 60);
  return JSON.parse(await page.evaluate(() => Module.liftsiegeDump()));
};
const valuesOf = (store) => Object.fromEntries(Object.entries(store).map(([k, v]) => [k, v.value]));

const tests = [];
const test = (name, body) => tests.push({ name, body });

test('the intro draws the frame the desktop draws', async () => {
  const frames = 30;
  execFileSync(desktopGame, ['--headless', '--frames', String(frames), '--screenshot', join(scratch, 'desktop-intro.png'),
                             '--data-dir', join(scratch, 'desktop-intro-data')], { stdio: 'ignore' });
  const { context } = await openBrowser();
  const page = context.pages()[0] || (await context.newPage());
  await page.goto(address(['--frames', String(frames), '--screenshot', '/intro.png']));
  const state = await waitFor(page, 'the intro picture', (s) => s.run === 'ended', 60);
  assert.equal(state.exitCode, '0');
  console.log(`  first frame ${state.firstFrameMs} ms after the page began loading`);
  await page.screenshot({ path: join(scratch, 'browser-intro.png') });
  // both pictures decoded by the browser, compared pixel by pixel
  const browserPng = Array.from(await page.evaluate(() => FS.readFile('/intro.png')));
  const desktopPng = Array.from(readFileSync(join(scratch, 'desktop-intro.png')));
  const difference = await page.evaluate(async ([a, b]) => {
    const pixels = async (bytes) => {
      const bitmap = await createImageBitmap(new Blob([new Uint8Array(bytes)], { type: 'image/png' }));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return { width: bitmap.width, height: bitmap.height, data: context.getImageData(0, 0, bitmap.width, bitmap.height).data };
    };
    const [x, y] = [await pixels(a), await pixels(b)];
    if (x.width !== y.width || x.height !== y.height) return { size: `${x.width}x${x.height} vs ${y.width}x${y.height}` };
    let total = 0, far = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      const d = Math.max(Math.abs(x.data[i] - y.data[i]), Math.abs(x.data[i + 1] - y.data[i + 1]), Math.abs(x.data[i + 2] - y.data[i + 2]));
      total += d;
      if (d > 64) ++far;
    }
    const count = x.data.length / 4;
    return { mean: total / count, farShare: far / count };
  }, [browserPng, desktopPng]);
  console.log(`  against the desktop: mean difference ${difference.mean?.toFixed(2)} of 255, ${(100 * difference.farShare).toFixed(2)} % of pixels far off`);
  assert.equal(difference.size, undefined, 'the pictures differ in size');
  // the same drawing through WebGL instead of SDL's software renderer: edges
  // blend a little differently, nothing may be missing or moved
  assert.ok(difference.mean < 4, `mean difference ${difference.mean}`);
  assert.ok(difference.farShare < 0.01, `share of pixels far off ${difference.farShare}`);
  await context.close();
});

test('a tap on Play opens the main menu, and a second tab is told the game is open elsewhere', async () => {
  const { context } = await openBrowser();
  const page = context.pages()[0] || (await context.newPage());
  await page.goto(address());
  await waitFor(page, 'the intro', (s) => s.scene === '0', 30);
  await page.waitForTimeout(500);
  const canvas = await page.locator('#canvas').boundingBox();
  // Play sits at the middle of the intro, 69 % of the way down
  await page.touchscreen.tap(canvas.x + canvas.width * 0.5, canvas.y + canvas.height * 0.69);
  await waitFor(page, 'the main menu after a tap on Play', (s) => s.scene === '1', 20);
  const second = await context.newPage();
  await second.goto(address());
  const elsewhere = await waitFor(second, 'the second tab', (s) => s.run === 'open-elsewhere', 20);
  assert.equal(elsewhere.run, 'open-elsewhere');
  assert.match(await second.locator('#message').innerText(), /already open/);
  await context.close();
});

test('the bot wins Level1 and the win is still there after the browser is closed and opened again', async () => {
  const { context, profile } = await openBrowser();
  const page = context.pages()[0] || (await context.newPage());
  await page.goto(address(['--scene', 'Level1', '--bot', '--seed', '1']));
  const won = async () => {
    const values = valuesOf(await storeOf(page));
    return values.coins > 0 && values.a3 >= 2;
  };
  const until = Date.now() + 240_000;
  while (!(await won())) {
    if (Date.now() > until) throw new Error('Level1 was not won within 240 s');
    await page.waitForTimeout(1000);
  }
  // the won screen saves what the level earned, and the save reaches IndexedDB
  const unsavedKeys = async () => {
    const store = await storeOf(page);
    return Object.keys(store).filter((k) => store[k].unsaved);
  };
  while ((await unsavedKeys()).length > 0) {
    if (Date.now() > until) throw new Error(`still unsaved: ${await unsavedKeys()}`);
    await page.waitForTimeout(500);
  }
  await page.waitForTimeout(1500);
  const synced = Number((await stateOf(page)).synced);
  await page.screenshot({ path: join(scratch, 'browser-won.png') });
  const kept = valuesOf(await storeOf(page));
  await context.close();
  assert.ok(synced > 0);

  const again = await openBrowser(profile);
  const reopened = again.context.pages()[0] || (await again.context.newPage());
  await reopened.goto(address());
  await waitFor(reopened, 'the game after reopening', (s) => s.scene === '0', 30);
  const after = valuesOf(await storeOf(reopened));
  assert.equal(after.coins, kept.coins);
  assert.equal(after.a3, kept.a3);
  assert.equal(after.totalKills, kept.totalKills);
  await again.context.close();
});

test('a recording made on the desktop plays back in the browser to the same log and store', async () => {
  const recording = join(scratch, 'level1.rec');
  const desktop = (name, args) =>
    execFileSync(desktopGame, ['--headless', '--data-dir', join(scratch, name), ...args], { stdio: 'ignore' });
  desktop('recorded', ['--scene', 'Level1', '--bot', '--seed', '3', '--seconds', '20', '--record', recording]);
  desktop('replayed', ['--replay', recording, '--log', join(scratch, 'desktop.log'), '--dump-store', join(scratch, 'desktop-store.json')]);
  const { context } = await openBrowser();
  const page = context.pages()[0] || (await context.newPage());
  await page.goto(address(['--log', '/replay.log'], '&replay=' + encodeURIComponent('scratch/level1.rec')));
  const state = await waitFor(page, 'the replay', (s) => s.run === 'ended', 180);
  assert.equal(state.exitCode, '0');
  const browserLog = await page.evaluate(() => new TextDecoder().decode(FS.readFile('/replay.log')));
  const browserStore = JSON.parse(await page.locator('#state').textContent());
  const desktopLog = readFileSync(join(scratch, 'desktop.log'), 'utf8');
  const desktopStore = JSON.parse(readFileSync(join(scratch, 'desktop-store.json'), 'utf8'));
  assert.ok(desktopLog.length > 0);
  assert.equal(browserLog, desktopLog);
  assert.deepEqual(valuesOf(browserStore), valuesOf(desktopStore));
  await context.close();
});

let failed = 0;
for (const { name, body } of tests) {
  const started = Date.now();
  try {
    await body();
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    ++failed;
    console.log(`FAIL ${name}\n     ${String(error.stack || error).split('\n').join('\n     ')}`);
  }
}
server.close();
if (failed === 0) rmSync(scratch, { recursive: true, force: true });
else console.log(`pictures and files kept in ${scratch}`);
console.log(`${tests.length - failed} of ${tests.length} browser tests passed`);
process.exit(failed ? 1 : 0);
