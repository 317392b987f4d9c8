// The page of a simulator that stops and starts again: a simulator of the test's own, on a port
// of its own, so that the flows' simulator is left alone.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { chromium } from 'playwright-core';
import {
  barPicturesShown, screenshotFolder, startSimulator as startSimulatorOn, stopSimulator,
} from './harness.js';

const simulator = path.resolve(process.env.TUCKLY_SIM ?? 'build/default/tuckly-sim');
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tuckly-restart-'));
const running = new Set();

// Starts `serve` on the disk folder `disk` of this test's scratch folder.
async function startSimulator(port, disk = 'disk') {
  const started = await startSimulatorOn(simulator, { port, root: path.join(scratch, disk) });
  running.add(started.child);
  started.child.on('exit', () => running.delete(started.child));
  return started;
}

after(async () => {
  for (const child of running) await stopSimulator(child);
  fs.rmSync(scratch, { recursive: true, force: true });
});

// Sends one command to the simulator at `url`.
async function command(url, body) {
  const response = await fetch(new URL('/command', url), {
    method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body),
  });
  return response.json();
}

// The keys of the items on the bars of `state`, Tuckly's toggle aside, sorted.
function itemKeys(state, tuckly) {
  return state.menubar.map((item) => item.key).filter((key) => key !== tuckly).sort();
}

test('when the simulator stops the page says so, and it reconnects by itself when one starts again', {
  skip: !fs.existsSync(simulator) && 'no tuckly-sim built',
}, async () => {
  const first = await startSimulator(0);
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu'],
  });
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    await page.goto(first.url);
    await page.waitForSelector('#connection[data-state="open"]');
    await page.waitForFunction(() => window.tucklyState?.()?.running === true);
    assert.equal(await page.locator('#stopped').isHidden(), true);

    // Nothing is hidden yet: every item is on the bar. Then Driftbox is hidden with the toggle,
    // so that the stop has something to put back.
    const start = await page.evaluate(() => window.tucklyState());
    const everything = itemKeys(start, start.bundleID);
    const driftbox = 'com.driftbox.client';
    assert.ok(everything.includes(driftbox));
    assert.equal((await command(first.url, { cmd: 'settings', action: 'open' })).ok, true);
    await page.waitForFunction((key) => window.tucklyState()?.windows
      ?.some((window) => window.visible && window.kind === 'settings' && JSON.stringify(window).includes(key)),
    driftbox, { timeout: 15000 });
    assert.equal((await command(first.url, { cmd: 'settings', action: 'setMode', key: driftbox, mode: 'toggled' })).ok, true);
    assert.equal((await command(first.url, { cmd: 'click' })).ok, true);
    await page.waitForFunction((key) => {
      const state = window.tucklyState();
      return state.isHidden === true && !state.menubar.some((item) => item.key === key);
    }, driftbox, { timeout: 15000 });

    await stopSimulator(first.child);
    const overlay = page.locator('#stopped');
    await overlay.waitFor({ timeout: 15000 });
    assert.match(await overlay.textContent(), /The simulator has stopped[\s\S]*bash scripts\/run\.sh/);
    // The last state before the stream closed: Tuckly has quit and given every item back.
    const last = await page.evaluate(() => window.tucklyState());
    assert.equal(last.running, false);
    assert.equal(last.restriction.active, false);
    assert.deepEqual(itemKeys(last, start.bundleID), everything, 'every item is back on the bar');
    // The last state's bar picture can no longer be fetched: the overlay covers it anyway.
    await page.screenshot({ path: path.join(screenshotFolder, 'simulator-stopped.png') });

    await startSimulator(first.port);
    await overlay.waitFor({ state: 'hidden', timeout: 20000 });
    await page.waitForSelector('#connection[data-state="open"]');
    await page.waitForFunction(() => window.tucklyState?.()?.running === true, null, { timeout: 15000 });
    await barPicturesShown(page);
  } finally {
    await browser.close();
  }
});

test('"Launch at login" survives a restart with the same --root, as the other settings do', {
  skip: !fs.existsSync(simulator) && 'no tuckly-sim built',
}, async () => {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu'],
  });
  // Opens Settings from the toggle's menu and gives its "Launch at login" switch.
  const launchAtLogin = async (url) => {
    const page = await browser.newPage({ viewport: { width: 1512, height: 982 } });
    await page.goto(url);
    await page.waitForFunction(() => window.tucklyState?.()?.isHidden != null, null, { timeout: 15000 });
    // The Welcome window shows at the first launch on a disk only.
    const welcome = page.locator('.window[data-kind="welcome"]');
    if (await welcome.count()) await welcome.locator('.titlebar .close').click();
    await page.locator('.item.toggle').click({ modifiers: ['Control'] });
    await page.locator('.menu .entry', { hasText: 'Settings…' }).click();
    return { page, toggle: page.locator('.window[data-kind="settings"] input[aria-label="Launch at login"]') };
  };
  try {
    const first = await startSimulator(0, 'login-disk');
    const before = await launchAtLogin(first.url);
    assert.equal(await before.toggle.isChecked(), false);
    await before.toggle.check();
    await before.page.waitForFunction(() => window.tucklyState().windows
      .find((window) => window.kind === 'settings')?.view.sections[2].switches
      .find((control) => control.id === 'launchAtLogin').on);
    await before.page.close();
    await stopSimulator(first.child);

    const second = await startSimulator(0, 'login-disk');
    const after = await launchAtLogin(second.url);
    await after.toggle.waitFor();
    assert.equal(await after.toggle.isChecked(), true, 'the login-item service kept it on the disk');
  } finally {
    await browser.close();
  }
});
