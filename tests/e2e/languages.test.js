// Tuckly in German and Japanese on a simulator of the test's own: the side panel's language
// setting takes effect when Tuckly is launched again, as on a Mac, and the translated menu,
// Settings, Welcome and second row show every word whole. Saves settings-de, settings-ja,
// row-de and row-ja.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { chromium } from 'playwright-core';
import {
  accessibilityProblems, barPicturesShown, rowPictureShown, screenshotFolder,
  startSimulator, stopSimulator,
} from './harness.js';

const simulator = path.resolve(process.env.TUCKLY_SIM ?? 'build/default/tuckly-sim');
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tuckly-languages-'));
const kDriftbox = 'com.driftbox.client';
let running = null;

after(async () => {
  if (running) await stopSimulator(running);
  fs.rmSync(scratch, { recursive: true, force: true });
});

// The menu titles each language gives the entries the test chooses.
const kLanguages = [
  { language: 'de', settings: 'Einstellungen …', howTo: 'Anleitung …', settingsTitle: 'Tuckly-Einstellungen' },
  { language: 'ja', settings: '設定…', howTo: '使いかた…', settingsTitle: 'Tucklyの設定' },
];

// Every text in the element that is not shown whole: text running out of the box that holds
// it (a word too long for its line), or a box that cuts or scrolls its text sideways.
function cutTexts(page, selector) {
  return page.locator(selector).evaluate((root) => {
    const cut = [];
    const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const text = node.textContent.trim();
      if (!text) continue;
      const range = document.createRange();
      range.selectNodeContents(node);
      for (let box = node.parentElement; box && box !== root.parentElement; box = box.parentElement) {
        const style = getComputedStyle(box);
        if (style.display === 'inline' || style.display === 'contents') continue;
        const limit = box.getBoundingClientRect();
        const outside = [...range.getClientRects()].some((rect) => rect.width > 0
          && (rect.left < limit.left - 1 || rect.right > limit.right + 1));
        const scrolls = style.overflowX !== 'visible' && box.scrollWidth > box.clientWidth + 1;
        if (outside || scrolls) {
          cut.push(`“${text}” in ${box.className || box.tagName}`);
          break;
        }
      }
    }
    return cut;
  });
}

async function screenshot(page, name) {
  await barPicturesShown(page);
  await rowPictureShown(page);
  assert.deepEqual(await accessibilityProblems(page), [], `no serious accessibility problem (${name})`);
  fs.mkdirSync(screenshotFolder, { recursive: true });
  await page.screenshot({ path: path.join(screenshotFolder, `${name}.png`) });
}

async function chooseFromMenu(page, title) {
  await page.locator('.item.toggle').click({ modifiers: ['Control'] });
  const entry = page.locator('.menu .entry', { hasText: title });
  await entry.waitFor();
  // One line per entry, as a Mac menu shows it.
  const heights = await page.locator('.menu[data-id="tuckly-menu"] .entry')
    .evaluateAll((entries) => entries.map((element) => element.getBoundingClientRect().height));
  assert.ok(Math.max(...heights) < 1.5 * Math.min(...heights), `no entry of the menu wraps (${heights})`);
  assert.deepEqual(await cutTexts(page, '.menu[data-id="tuckly-menu"]'), [], 'the menu');
  await entry.click();
}

const appState = (page) => page.evaluate(() => window.tucklyState());

test('each language shows after a relaunch, and Settings, Welcome and the row show every word whole', {
  skip: !fs.existsSync(simulator) && 'no tuckly-sim built',
}, async () => {
  const started = await startSimulator(simulator, { root: path.join(scratch, 'disk') });
  running = started.child;
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu'],
  });
  try {
    const page = await browser.newPage({ viewport: { width: 1512, height: 982 } });
    await page.goto(started.url);
    await page.waitForSelector('#connection[data-state="open"]');
    await page.waitForFunction(() => window.tucklyState?.()?.running === true);
    const welcome = page.locator('.window[data-kind="welcome"]');
    await welcome.waitFor();
    await welcome.locator('.titlebar .close').click();
    await welcome.waitFor({ state: 'detached' });

    await page.locator('#language summary').click();
    for (const { language, settings: settingsEntry, howTo, settingsTitle } of kLanguages) {
      const before = (await appState(page)).language.app;
      await page.locator('#system-language').selectOption(language);
      await page.waitForFunction((wanted) => window.tucklyState()?.language?.system === wanted, language);
      // As on a Mac, the running app keeps the language it started with, and the panel says why.
      assert.equal((await appState(page)).language.app, before);
      assert.match(await page.locator('#language-note').textContent(), /launched again/);

      await page.locator('#tuckly button', { hasText: 'Quit and launch again' }).click();
      await page.waitForFunction((wanted) => {
        const state = window.tucklyState();
        return state?.running === true && state.language?.app === wanted;
      }, language, { timeout: 15000 });

      await chooseFromMenu(page, settingsEntry);
      const settings = page.locator('.window[data-kind="settings"]');
      await settings.waitFor();
      assert.equal(await settings.getAttribute('aria-label'), settingsTitle);
      await settings.locator(`.app-row[data-key="${kDriftbox}"]`).waitFor();
      if (language === 'de') {
        await settings.locator(`.app-row[data-key="${kDriftbox}"] select`).selectOption('toggled');
        await page.waitForFunction((key) => window.tucklyState()?.defaults?.itemModes?.[key] === 'toggled', kDriftbox);
      }
      assert.deepEqual(await cutTexts(page, '.window[data-kind="settings"]'), [], `Settings in ${language}`);
      await screenshot(page, `settings-${language}`);
      await settings.locator('.titlebar .close').click();
      await settings.waitFor({ state: 'detached' });

      await chooseFromMenu(page, howTo);
      await welcome.waitFor();
      assert.deepEqual(await cutTexts(page, '.window[data-kind="welcome"]'), [], `Welcome in ${language}`);
      await welcome.locator('.titlebar .close').click();
      await welcome.waitFor({ state: 'detached' });

      await page.locator('.item.toggle').click({ button: 'right' });
      await page.waitForFunction(() => window.tucklyState()?.row?.visible === true, null, { timeout: 15000 });
      const row = page.locator('.row-panel');
      await row.waitFor();
      const titles = await row.locator('.row-button.control').evaluateAll((buttons) => buttons.map((button) => button.title));
      const { row: shown } = await appState(page);
      assert.deepEqual(titles, shown.buttons.filter((button) => button.kind === 'control').map((button) => button.tooltip));
      assert.ok(!titles.includes('Settings…'), `the row's controls are named in ${language}`);
      assert.deepEqual(await cutTexts(page, '.row-panel'), [], `the row in ${language}`);
      await screenshot(page, `row-${language}`);
      // A click elsewhere closes the row, as on the Mac.
      await page.locator('.screen[data-screen="0"] .wallpaper').click({ position: { x: 700, y: 600 } });
      await page.waitForFunction(() => window.tucklyState()?.row?.visible !== true, null, { timeout: 15000 });
    }
  } finally {
    await browser.close();
  }
});
