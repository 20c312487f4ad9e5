// Checks a CycloneDX document against the CycloneDX 1.6 JSON schema with
// the CycloneDX library's own strict validator (which refuses properties the
// schema does not name).
// usage: node validate.js FILE   (exit status 0 when valid, 1 with the errors)
'use strict'
const fs = require('node:fs')
const CDX = require('@cyclonedx/cyclonedx-library')

// The library's rules for CycloneDX 1.6, by which it validates a document
// and writes one.
const cyclonedx = CDX.Spec.Spec1dot6

// Resolves to null when the document is valid, else to the schema's errors.
function validate (json) {
  return new CDX.Validation.JsonStrictValidator(cyclonedx.version).validate(json)
}

module.exports = { cyclonedx, validate }

if (require.main === module) {
  const file = process.argv[2]
  validate(fs.readFileSync(file, 'utf8')).then(errors => {
    if (errors !== null) {
      console.error(`${file} is not a valid CycloneDX ${cyclonedx.version} document:`)
      console.error(JSON.stringify(errors, null, 2))
      process.exit(1)
    }
    console.log(`${file}: a valid CycloneDX ${cyclonedx.version} document`)
  }).catch(error => {
    console.error(`${file}: ${error.message}`)
    process.exit(1)
  })
}
