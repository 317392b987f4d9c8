// The browser side of the end-to-end tests: Debian's Chromium, headless, driven by
// playwright-core, on the page of a running `tuckly-sim serve` (TUCKLY_URL). Each test ends by
// saving a screenshot into docs/screenshots/.

import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const screenshotFolder = path.resolve(here, '../../docs/screenshots');
export const baseUrl = process.env.TUCKLY_URL ?? 'http://127.0.0.1:8765/';
const chromiumPath = process.env.CHROMIUM ?? '/usr/bin/chromium';

export async function openBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tuckly-e2e-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    viewport: { width: 1512, height: 982 },
  });
  const page = context.pages()[0] ?? await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(baseUrl);
  await page.waitForSelector('#connection[data-state="open"]');
  await page.waitForFunction(() => window.tucklyState?.() != null);
  return {
    context,
    page,
    errors,
    async close() {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A command straight to the simulator, for setting the scene; the flows themselves click.
export async function command(body) {
  const response = await fetch(new URL('/command', baseUrl), {
    method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body),
  });
  return response.json();
}

export async function state() {
  return (await command({ cmd: 'state' })).state;
}

// Waits until the state the page was last pushed satisfies `test` (a function of the state,
// run in the page).
export async function waitForState(page, test, arg) {
  await page.waitForFunction(
    ([source, value]) => {
      const current = window.tucklyState?.();
      // eslint-disable-next-line no-new-func
      return current != null && new Function('state', 'arg', `return (${source})(state, arg);`)(current, value);
    },
    [test.toString(), arg],
    { timeout: 15000 },
  );
}

// Waits until every screen's bar shows the picture last asked for (the simulator's pixels for
// the newest state).
export async function barPicturesShown(page) {
  await page.waitForFunction(() => {
    const pictures = [...document.querySelectorAll('.menubar img.bar-picture')];
    return pictures.length > 0 && pictures.every((image) => image.complete
      && image.naturalWidth > 0 && image.dataset.shown === image.dataset.requested);
  }, null, { timeout: 15000 });
}

// Waits until the open second row shows the picture last asked for (nothing to wait for when
// no row is open).
export async function rowPictureShown(page) {
  await page.waitForFunction(() => {
    const image = document.querySelector('.row-panel img.row-picture');
    return !image || (image.complete && image.naturalWidth > 0
      && image.dataset.shown === image.dataset.requested);
  }, null, { timeout: 15000 });
}

// Saves a screenshot of the page as it is now, once its pictures are in, after checking that
// the accessibility audit finds nothing in that state.
export async function screenshot(page, name) {
  await barPicturesShown(page);
  await rowPictureShown(page);
  assert.deepEqual(await accessibilityProblems(page), [], `no serious accessibility problem (${name})`);
  fs.mkdirSync(screenshotFolder, { recursive: true });
  await page.screenshot({ path: path.join(screenshotFolder, `${name}.png`) });
}

export const toggle = (page) => page.locator('.item.toggle');
export const barItem = (page, key) => page.locator(`.menubar .item[data-key="${key}"]`);
export const alertButton = (page, title) => page.locator('.alert button', { hasText: title });

const axeSource = fs.readFileSync(path.join(here, 'node_modules/axe-core/axe.min.js'), 'utf8');

// The rules the audit runs: WCAG 2.0 to 2.2, A and AA (the 2.2 target size among them), and
// axe's best practices.
const kAuditTags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22a', 'wcag22aa', 'best-practice'];

// The accessibility audit of the page as it is now: the violations axe-core rates serious or
// critical, each as "rule: the elements it found".
export async function accessibilityProblems(page) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) {
    await page.addScriptTag({ content: axeSource });
  }
  const violations = await page.evaluate(async (tags) => {
    const result = await window.axe.run(document, {
      resultTypes: ['violations'], runOnly: { type: 'tag', values: tags },
    });
    return result.violations.map((violation) => ({
      id: violation.id, impact: violation.impact, targets: violation.nodes.map((node) => node.target.join(' ')),
    }));
  }, kAuditTags);
  return violations.filter((violation) => violation.impact === 'serious' || violation.impact === 'critical')
    .map((violation) => `${violation.id}: ${violation.targets.join(', ')}`);
}

// What has the keyboard focus: its class, text and aria-label.
export function focused(page) {
  return page.evaluate(() => {
    const element = document.activeElement;
    return { className: element?.className?.baseVal ?? element?.className ?? '',
      text: element?.textContent?.trim() ?? '', label: element?.getAttribute('aria-label') ?? '' };
  });
}

// A `tuckly-sim serve` of a test's own: started on `port` (0: a free one) with the disk folder
// `root` (and the desktop file `desktop`, when given), resolved with the child process, its
// address and its port once it printed them.
export function startSimulator(simulator, { port = 0, root, desktop = null }) {
  const options = desktop ? ['--desktop', desktop] : [];
  const child = spawn(simulator, ['serve', '--port', String(port), '--root', root, ...options],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  return new Promise((resolve, reject) => {
    let output = '';
    const look = (chunk) => {
      output += chunk;
      const found = output.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (found) resolve({ child, url: found[0], port: Number(found[1]) });
    };
    child.stdout.on('data', look);
    child.stderr.on('data', look);
    child.on('exit', (status) => reject(new Error(`tuckly-sim serve ended (${status}): ${output}`)));
  });
}

// Stops a simulator as Ctrl-C does and resolves once it has ended.
export function stopSimulator(child) {
  return new Promise((resolve) => {
    if (child.exitCode != null || child.signalCode != null) {
      resolve();
      return;
    }
    child.once('exit', resolve);
    child.kill('SIGINT');
  });
}
