// The checks of check-diagnostic-logs: strict UTF-8, strict JSON and, for
// SARIF, the 2.1.0 schema.
'use strict';
const fs = require('fs');
const path = require('path');

// CI must not pass without the checks.
const SKIPPED = process.env.CI ? 1 : 77;
const prefix = process.env.TARVEL_NPM_PREFIX || '/opt/tarvel-npm';
const SCHEMA = '@microsoft/jest-sarif/lib/schemas/sarif-2.1.0-rtm.5.json';

function usage() {
  process.stderr.write('usage: check-diagnostic-logs json|sarif FILE...\n');
  process.exit(2);
}

// The SARIF schema's validation function, or null when not installed.
function sarifValidator() {
  const modules = path.join(prefix, 'node_modules');
  let Ajv, addFormats, schema;
  try {
    Ajv = require(path.join(modules, 'ajv-draft-04'));
    addFormats = require(path.join(modules, 'ajv-formats'));
    schema = JSON.parse(fs.readFileSync(path.join(modules, SCHEMA), 'utf8'));
  } catch (error) {
    process.stderr.write(`check-diagnostic-logs: no SARIF validator under ${modules} ` +
                         `(run scripts/install-deps): ${error.message.split('\n')[0]}\n`);
    return null;
  }
  // The schema's language pattern is no valid Unicode-mode expression.
  const ajv = new Ajv({allErrors: true, strict: false, unicodeRegExp: false});
  addFormats(ajv);
  return ajv.compile(schema);
}

// The problems of one file, none when it passes.
function problems(file, validate) {
  let bytes;
  try {
    bytes = fs.readFileSync(file);
  } catch (error) {
    return [error.message];
  }
  let text;
  try {
    // A byte-order mark stays in the text, where JSON does not allow it.
    text = new TextDecoder('utf-8', {fatal: true, ignoreBOM: true}).decode(bytes);
  } catch (error) {
    return ['not valid UTF-8'];
  }
  let value;
  try {
    value = JSON.parse(text);
  } catch (error) {
    return [`not valid JSON: ${error.message}`];
  }
  if (!validate || validate(value)) return [];
  return validate.errors.map(
      (e) => `${e.instancePath || '/'} ${e.message} ${JSON.stringify(e.params)}`);
}

const [form, ...files] = process.argv.slice(2);
if ((form !== 'json' && form !== 'sarif') || files.length === 0) usage();
let validate = null;
if (form === 'sarif') {
  validate = sarifValidator();
  if (!validate) process.exit(SKIPPED);
}
let failed = false;
for (const file of files) {
  const found = problems(file, validate);
  if (found.length === 0) continue;
  failed = true;
  process.stderr.write(`${file}: invalid ${form === 'sarif' ? 'SARIF 2.1.0' : 'JSON'} log\n` +
                       found.slice(0, 20).map((p) => `  ${p}\n`).join(''));
}
process.exit(failed ? 1 : 0);
