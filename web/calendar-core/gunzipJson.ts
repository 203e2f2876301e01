/**
 * Parses gzip-compressed UTF-8 JSON with the platform's decompression stream.
 * Every ".json.gz" file of the service is read this way; any failure rejects.
 */
export async function gunzipJson(bytes: ArrayBuffer): Promise<unknown> {
  const body = new Response(bytes).body;
  if (!body) throw new Error("gzip: no data");
  const text = await new Response(body.pipeThrough(new DecompressionStream("gzip"))).text();
  return JSON.parse(text);
}

/**
 * Reads gzip data to its end without parsing what it holds: rejects bytes
 * that are no gzip, are cut off or fail the checksum. Far cheaper than a
 * parse for files that are only being kept for later.
 */
export async function checkGzip(bytes: ArrayBuffer): Promise<void> {
  const body = new Response(bytes).body;
  if (!body) throw new Error("gzip: no data");
  const reader = body.pipeThrough(new DecompressionStream("gzip")).getReader();
  while (!(await reader.read()).done);
}
