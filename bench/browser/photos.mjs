// Photo-like JPEGs for the benchmark's records, encoded by Chromium's own canvas: gradients, shapes and
// grain, at the quality that brings each data URL close to the wanted length.

/** Draws one picture and returns its JPEG data URL nearest to `targetChars` (page side, self-contained). */
async function drawPhoto({ seed, targetChars }) {
  const canvas = document.createElement("canvas");
  canvas.width = 1280;
  canvas.height = 960;
  const context = canvas.getContext("2d");
  let state = seed * 2654435761 + 1;
  const random = () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
  const hue = Math.floor(random() * 360);
  const sky = context.createLinearGradient(0, 0, 0, canvas.height);
  sky.addColorStop(0, `hsl(${hue} 55% 72%)`);
  sky.addColorStop(1, `hsl(${(hue + 40) % 360} 35% 38%)`);
  context.fillStyle = sky;
  context.fillRect(0, 0, canvas.width, canvas.height);
  // Buildings, windows and furniture stand-ins: edges that a photo's JPEG has to spend bytes on.
  for (let block = 0; block < 60; block += 1) {
    context.fillStyle = `hsl(${(hue + random() * 120) % 360} ${20 + random() * 50}% ${20 + random() * 60}%)`;
    const width = 40 + random() * 260;
    const height = 40 + random() * 420;
    context.fillRect(
      random() * canvas.width,
      canvas.height - height - random() * 300,
      width,
      height,
    );
  }
  const grain = context.getImageData(0, 0, canvas.width, canvas.height);
  for (let at = 0; at < grain.data.length; at += 4) {
    const noise = (random() - 0.5) * 26;
    grain.data[at] += noise;
    grain.data[at + 1] += noise;
    grain.data[at + 2] += noise;
  }
  context.putImageData(grain, 0, 0);

  let low = 0.05;
  let high = 0.98;
  let best = canvas.toDataURL("image/jpeg", 0.5);
  for (let step = 0; step < 9; step += 1) {
    const quality = (low + high) / 2;
    const url = canvas.toDataURL("image/jpeg", quality);
    if (Math.abs(url.length - targetChars) < Math.abs(best.length - targetChars)) best = url;
    if (url.length > targetChars) high = quality;
    else low = quality;
  }
  return best;
}

/**
 * `count` different JPEG pictures of 1280 x 960, each as its bytes in base64 (no data-URL prefix), the
 * data URL of each about `targetChars` long.
 */
export async function makeJpegPhotos(browser, count, targetChars) {
  const page = await browser.newPage();
  try {
    const photos = [];
    for (let seed = 1; seed <= count; seed += 1) {
      const url = await page.evaluate(drawPhoto, { seed, targetChars });
      photos.push(url.slice(url.indexOf(",") + 1));
    }
    return photos;
  } finally {
    await page.close();
  }
}
