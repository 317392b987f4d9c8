// The global shortcuts and the choice for new apps on a simulator of the test's own, whose
// desktop has another app holding ⌃⌥K: the recorders in Settings take real key presses, a taken
// shortcut is kept with its problem said beside its recorder, and the row's shortcut pressed
// anywhere on the desktop opens the row with its search. Saves settings-shortcuts.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { chromium } from 'playwright-core';
import {
  accessibilityProblems, barPicturesShown, screenshotFolder, startSimulator, stopSimulator,
} from './harness.js';

const simulator = path.resolve(process.env.TUCKLY_SIM ?? 'build/default/tuckly-sim');
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tuckly-shortcuts-'));
const kDriftbox = 'com.driftbox.client';
const kPastel = 'app.pastel.clipboard';
const inApplications = (name) => `/Applications/${name}.app/Contents/MacOS/${name}`;
const kDesktop = {
  apps: [
    { pid: 401, bundleID: kDriftbox, name: 'Driftbox', executable: inApplications('Driftbox'), items: [{ width: 24 }] },
    { pid: 402, bundleID: kPastel, name: 'Pastel', executable: inApplications('Pastel'), items: [{ width: 22 }] },
    { pid: 404, bundleID: 'net.tempo.timer', name: 'Tempo', executable: inApplications('Tempo'), items: [{ width: 58 }] },
  ],
  takenShortcuts: [{ key: 'K', modifiers: ['control', 'option'] }],
};
const skip = !fs.existsSync(simulator) && 'no tuckly-sim built';

let running = null;
let browser = null;
let page = null;

before(async () => {
  if (skip) return;
  const desktop = path.join(scratch, 'desktop.json');
  fs.writeFileSync(desktop, JSON.stringify(kDesktop));
  const started = await startSimulator(simulator, { root: path.join(scratch, 'disk'), desktop });
  running = started.child;
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu'],
  });
  page = await browser.newPage({ viewport: { width: 1512, height: 982 } });
  await page.goto(started.url);
  await page.waitForSelector('#connection[data-state="open"]');
  await page.waitForFunction(() => window.tucklyState?.()?.running === true, null, { timeout: 15000 });
  const welcome = page.locator('.window[data-kind="welcome"]');
  await welcome.waitFor();
  await welcome.locator('.titlebar .close').click();
  await welcome.waitFor({ state: 'detached' });
});

after(async () => {
  await browser?.close();
  if (running) await stopSimulator(running);
  fs.rmSync(scratch, { recursive: true, force: true });
});

const appState = () => page.evaluate(() => window.tucklyState());
const until = (test, arg) => page.waitForFunction(
  ([source, value]) => new Function('state', 'arg', `return (${source})(state, arg);`)(window.tucklyState(), value),
  [test.toString(), arg], { timeout: 15000 },
);
// Waits until the Settings window's recorder for `name`, as last drawn, satisfies `test`.
const untilRecorder = (name, test) => until(
  (s, [shortcut, source]) => {
    const recorder = s.windows.find((window) => window.kind === 'settings')
      ?.view?.sections[3].recorders.find((each) => each.shortcut === shortcut);
    return recorder != null && new Function('recorder', `return (${source})(recorder);`)(recorder);
  },
  [name, test.toString()],
);

async function openSettings() {
  await page.locator('.item.toggle').click({ modifiers: ['Control'] });
  const entry = page.locator('.menu .entry', { hasText: 'Settings…' });
  await entry.waitFor();
  await entry.click();
  const settings = page.locator('.window[data-kind="settings"]');
  await settings.locator(`.app-row[data-key="${kDriftbox}"]`).waitFor();
  return settings;
}

test('the recorders take real key presses; a taken shortcut is kept and its problem is said beside it', {
  skip, timeout: 90000,
}, async () => {
  const settings = await openSettings();
  await settings.locator(`.app-row[data-key="${kDriftbox}"] select`).selectOption('toggled');
  await until((s, key) => s.defaults?.itemModes?.[key] === 'toggled', kDriftbox);

  const recorder = settings.locator('.shortcut-row[data-id="shortcut:openRow"] .recorder');
  await recorder.click();
  await untilRecorder('openRow', (r) => r.recording);
  assert.equal(await recorder.getAttribute('aria-pressed'), 'true');
  assert.match(await recorder.textContent(), /Type Shortcut/);
  assert.deepEqual(await accessibilityProblems(page), [], 'a recorder that records');

  // A key without ⌘, ⌃ or ⌥ is refused, and the recorder keeps recording.
  await page.keyboard.press('KeyJ');
  const problem = settings.locator('.shortcut-row[data-id="shortcut:openRow"] .shortcut-problem');
  await page.waitForFunction((element) => element.textContent !== '', await problem.elementHandle());
  assert.equal(await recorder.getAttribute('aria-pressed'), 'true');

  // ⌃⌥K is held by another app: stored all the same, and said so next to its recorder.
  await page.keyboard.press('Control+Alt+KeyK');
  await until((s) => s.defaults?.shortcuts?.openRow != null);
  await page.waitForFunction((element) => /In use by macOS/.test(element.textContent), await problem.elementHandle());
  assert.equal(await recorder.getAttribute('aria-pressed'), 'false');
  assert.match(await recorder.textContent(), /⌃⌥K/);
  assert.equal(await recorder.getAttribute('aria-describedby'), await problem.getAttribute('id'));
  assert.deepEqual(await accessibilityProblems(page), [], 'a recorder with its problem');

  // A free one takes its place; the clear button removes a shortcut, from the keyboard too.
  await recorder.click();
  await untilRecorder('openRow', (r) => r.recording);
  await page.keyboard.press('Control+Alt+KeyR');
  await untilRecorder('openRow', (r) => r.keys === '⌃⌥R' && r.problem == null);
  const showAll = settings.locator('.shortcut-row[data-id="shortcut:showEverything"]');
  await showAll.locator('.recorder').click();
  await untilRecorder('showEverything', (r) => r.recording);
  await page.keyboard.press('Control+Alt+KeyE');
  await untilRecorder('showEverything', (r) => r.keys === '⌃⌥E');
  await showAll.locator('.clear-shortcut').focus();
  await page.keyboard.press('Enter');
  await untilRecorder('showEverything', (r) => r.keys == null);
  await until((s) => s.defaults.shortcuts.showEverything == null);

  // The choice for new apps, with the keyboard.
  const newApps = settings.getByLabel('New menu-bar apps');
  await newApps.selectOption('toggled');
  await until((s) => s.defaults?.newAppMode === 'toggled');
  await barPicturesShown(page);
  fs.mkdirSync(screenshotFolder, { recursive: true });
  await page.screenshot({ path: path.join(screenshotFolder, 'settings-shortcuts.png') });
  await settings.locator('.titlebar .close').click();
  await settings.waitFor({ state: 'detached' });
});

test('the row\'s shortcut pressed on the desktop opens the row: three letters and Return open the app\'s menu; Escape closes it and the keys go back', {
  skip, timeout: 90000,
}, async () => {
  await page.locator('.item.toggle').click();
  await until((s) => s.isHidden === true && !s.row.visible);
  const pastel = page.locator(`.menubar .item[data-key="${kPastel}"]`);
  await pastel.focus();

  await page.keyboard.press('Control+Alt+KeyR');
  await until((s) => s.row?.visible === true && s.row.key === true);
  await page.waitForFunction(() => document.activeElement?.classList.contains('row-search'));
  await page.waitForFunction(() => document.getElementById('status-words').textContent
    .startsWith('Pressed ⌃⌥R on the keyboard.'));
  await page.keyboard.type('Dri');
  await until((s) => s.row.search?.text === 'Dri');
  await page.keyboard.press('Enter');
  await until((s, key) => s.temporarilyShown === key, kDriftbox);
  await page.locator(`.menu.app-menu[data-key="${kDriftbox}"]`).waitFor();
  const { presses } = await appState();
  assert.equal(presses.filter((press) => press.key === kDriftbox).length, 1);
  await page.waitForTimeout(800);
  await page.locator('.screen[data-screen="0"] .wallpaper').click({ position: { x: 700, y: 600 } });
  await until((s) => s.temporarilyShown == null && s.isHidden === true);

  await pastel.focus();
  await page.keyboard.press('Control+Alt+KeyR');
  await until((s) => s.row?.visible === true && s.row.key === true);
  await page.waitForFunction(() => document.activeElement?.classList.contains('row-search'));
  await page.keyboard.press('Escape');
  await until((s) => !s.row.visible);
  await page.waitForFunction((key) => document.activeElement?.dataset?.key === key, kPastel);
});
