import { chromium } from 'playwright-core';
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'] });
for (let r=0;r<3;r++){
const page = await browser.newPage({ viewport: { width: 540, height: 960 } });
await page.goto('http://127.0.0.1:8093/?arg=--headless&arg=--scene&arg=Level21&arg=--bot&arg=--seed&arg=1&arg=--frames&arg=20000&arg=--data-dir&arg=/tmp/x'+r);
for (let i=0;i<60;i++){ await page.waitForTimeout(500); const s=await page.evaluate(() => ({...document.getElementById('state').dataset})); if (s.run==='ended'){console.log(s.headlessFrames, s.headlessMs, s.microsPerFrame); break;} }
await page.close();}
await browser.close();
