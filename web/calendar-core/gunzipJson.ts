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
