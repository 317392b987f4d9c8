// A benchmark of the simulator page in real time, measured in the browser with
// performance.now() (not a test: it asserts nothing and is not part of scripts/e2e.sh).
//
//   click → picture  a left-click on Tuckly's toggle until the bar's new picture has loaded,
//                    with the system answering activations at once (activationDelaySeconds 0)
//   pick → menu      a pick in the second row until the picked app's menu is in the page, with
//                    the built-in desktop's activation delay (0.05 s); target: median under
//                    100 ms. With it, the longest stretch of frames in which neither the row
//                    nor the menu was on screen (target: none)
//
// Usage: node tests/e2e/bench/page_speed.js [--runs N]
//        (TUCKLY_SIM: the program, default build/default/tuckly-sim; CHROMIUM: the browser;
//        BENCH_DEBUG=1: each run's timeline as the page saw it, with the picture's request)
// It starts a `tuckly-sim serve` of its own on a free port with a fresh disk.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { startSimulator, stopSimulator } from '../harness.js';

const kDriftbox = 'com.driftbox.client';
const simulator = path.resolve(process.env.TUCKLY_SIM ?? 'build/default/tuckly-sim');
const runsAt = process.argv.indexOf('--runs');
const runs = runsAt > 0 ? Number(process.argv[runsAt + 1]) : 20;
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function median(times) {
  const sorted = [...times].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function summary(name, times) {
  const sorted = [...times].sort((a, b) => a - b);
  const at = (fraction) => sorted[Math.min(sorted.length - 1, Math.floor(fraction * sorted.length))];
  const format = (ms) => `${ms.toFixed(1)} ms`;
  return `${name}: median ${format(at(0.5))}, p90 ${format(at(0.9))}, min ${format(sorted[0])}, `
    + `max ${format(sorted[sorted.length - 1])} (${times.length} runs)`;
}

async function main() {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tuckly-bench-'));
  const { child, url } = await startSimulator(simulator, { root: path.join(scratch, 'disk') });
  const command = async (body) => (await fetch(new URL('/command', url), {
    method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body),
  })).json();
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu'],
  });
  try {
    const page = await browser.newPage({ viewport: { width: 1512, height: 982 } });
    if (process.env.BENCH_DEBUG) page.on('console', (m) => console.log('page:', m.text()));
    await page.goto(url);
    const stateIs = (test, arg) => page.waitForFunction(
      ([source, value]) => {
        const current = window.tucklyState?.();
        // eslint-disable-next-line no-new-func
        return current != null && new Function('state', 'arg', `return (${source})(state, arg);`)(current, value);
      },
      [test.toString(), arg], { timeout: 15000 });
    await stateIs((s) => s.running === true && s.isHidden === false);

    // Driftbox hides with the toggle; the windows the launch opened are closed.
    await command({ cmd: 'settings', action: 'open' });
    await stateIs((s, key) => s.windows.some((w) => w.visible && w.kind === 'settings'
      && JSON.stringify(w).includes(key)), kDriftbox);
    await command({ cmd: 'settings', action: 'setMode', key: kDriftbox, mode: 'toggled' });
    for (const window of (await command({ cmd: 'state' })).state.windows) {
      if (window.visible) await command({ cmd: 'close', title: window.title });
    }
    const { faults } = await command({ cmd: 'fault', activationDelaySeconds: 0 });
    if (faults?.activationDelaySeconds !== 0) throw new Error('the activation delay was not set');

    // Click → picture: alternately hides and shows Driftbox.
    const clicks = [];
    for (let i = 0; i < runs; ++i) {
      await pause(1000);  // the picture refresh after showing, and its confirming scan, are over
      clicks.push(await page.evaluate(() => new Promise((resolve) => {
        const image = document.querySelector('.menubar img.bar-picture');
        const before = image.dataset.shown;
        const start = performance.now();
        const seen = [];
        const stateSeen = (event) => seen.push(['state', Math.round(performance.now() - start),
          event.detail.menubar.length]);
        window.addEventListener('tuckly-state', stateSeen);
        const observer = new MutationObserver(() => seen.push(['src', Math.round(performance.now() - start)]));
        observer.observe(image, { attributes: true, attributeFilter: ['src'] });
        const loaded = () => {
          if (image.dataset.shown === before) return;
          image.removeEventListener('load', loaded);
          window.removeEventListener('tuckly-state', stateSeen);
          observer.disconnect();
          seen.push(['load', Math.round(performance.now() - start)]);
          // The picture's request: asked for, sent, first byte, last byte.
          const request = performance.getEntriesByName(new URL(image.dataset.requested, location).href).at(-1);
          if (request) {
            seen.push(['request', ...['startTime', 'requestStart', 'responseStart', 'responseEnd']
              .map((name) => Math.round(request[name] - start))]);
          }
          performance.clearResourceTimings();
          console.log(JSON.stringify(seen));
          resolve(performance.now() - start);
        };
        image.addEventListener('load', loaded);
        document.querySelector('.item.toggle').click();
      })));
    }
    console.log(summary('click → picture (activation delay 0)', clicks));

    // Pick → menu, with the built-in desktop's delay.
    await command({ cmd: 'fault', activationDelaySeconds: 0.05 });
    const picks = [];
    const bare = [];
    const presses = [];
    for (let i = 0; i < runs; ++i) {
      await pause(500);
      await page.locator('.item.toggle').click({ button: 'right' });
      await stateIs((s) => s.isHidden === true && s.row?.visible === true);
      const button = page.locator('.row-panel .row-button.item[title="Driftbox"]');
      await button.waitFor();
      const pressedBefore = (await command({ cmd: 'state' })).state.presses.length;
      const pick = await button.evaluate((element, key) => new Promise((resolve) => {
        const start = performance.now();
        const seen = [];
        // Each frame: is the row or the app's menu on screen? The longest run of frames with
        // neither, in ms.
        let bareSince = null;
        let longestBare = 0;
        let done = false;
        const look = () => {
          const shown = document.querySelector('.row-panel')
            || document.querySelector(`.menu.app-menu[data-key="${key}"]`);
          const now = performance.now();
          if (!shown) bareSince ??= now;
          else if (bareSince != null) {
            longestBare = Math.max(longestBare, now - bareSince);
            bareSince = null;
          }
          if (!done) requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
        const opened = (event) => {
          // When the state came, the simulator's clock then, and when the last press landed.
          seen.push(['state', Math.round(performance.now() - start), event.detail.time,
            event.detail.presses.at(-1)?.time]);
          if (!(event.detail.menus ?? []).some((menu) => menu.key === key && !menu.entries)) return;
          window.removeEventListener('tuckly-state', opened);
          const took = performance.now() - start;
          console.log(JSON.stringify(seen));
          // One frame more, to see the menu drawn.
          requestAnimationFrame(() => {
            done = true;
            resolve({ took, bare: longestBare });
          });
        };
        window.addEventListener('tuckly-state', opened);
        element.click();
      }), kDriftbox);
      picks.push(pick.took);
      bare.push(pick.bare);
      // The clicks of the pick's first 0.6 s belong to it; a later one elsewhere ends it.
      await pause(800);
      const after = (await command({ cmd: 'state' })).state;
      presses.push(after.presses.length - pressedBefore);
      await command({ cmd: 'mouse', event: 'leftDown', x: 700, y: 600 });
      await stateIs((s) => s.temporarilyShown == null && s.isHidden === true && !(s.menus ?? []).length);
    }
    console.log(summary('pick → menu (activation delay 0.05 s)', picks),
      `target: median under 100 ms, ${median(picks) < 100 ? 'met' : 'NOT met'}`);
    console.log(summary('neither row nor menu on screen during a pick', bare));
    console.log(`presses delivered per pick: ${[...new Set(presses)].join(', ')}`);
  } finally {
    await browser.close();
    await stopSimulator(child);
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

await main();
