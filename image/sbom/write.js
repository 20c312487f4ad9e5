// Writes the CycloneDX bill of materials of the image archive: the index,
// each platform's image by its manifest's digest, the files of its layer
// with their sha256, the source commit, the licence, and the Debian packages
// that built it. Made with the CycloneDX library, lists sorted, no time
// (SOURCE_DATE_EPOCH's if set) and a serial number derived from the content,
// so that the same image and tools give the same bytes; validated before it
// is written.
// usage: node write.js ARCHIVE PACKAGES OUTPUT [COMMIT]
// PACKAGES holds one Debian package a line: name, version, architecture.
'use strict'
const { execFileSync } = require('node:child_process')
const crypto = require('node:crypto')
const fs = require('node:fs')
const CDX = require('@cyclonedx/cyclonedx-library')
const { PackageURL } = require('packageurl-js')
const { cyclonedx, validate } = require('./validate.js')

const [archive, packagesFile, output, commit] = process.argv.slice(2)
const Models = CDX.Models
const { ComponentType, HashAlgorithm } = CDX.Enums

function tar (args, input) {
  return execFileSync('tar', args, { input, maxBuffer: 1 << 30 })
}
// The archive's blob of digest sha256:HEX.
function blob (digest) {
  return tar(['-xOf', archive, `blobs/${digest.replace(':', '/')}`])
}
function hex (digest) {
  return digest.replace(/^sha256:/, '')
}
function sha256 (bytes) {
  return crypto.createHash('sha256').update(bytes).digest('hex')
}
function hashes (hexDigest) {
  return new Models.HashDictionary([[HashAlgorithm['SHA-256'], hexDigest]])
}
function properties (pairs) {
  return new Models.PropertyRepository(pairs.map(([name, value]) => new Models.Property(name, value)))
}
const mit = () => new Models.LicenseRepository([new Models.SpdxLicense('MIT')])

const layoutIndex = JSON.parse(tar(['-xOf', archive, 'index.json']))
if (layoutIndex.manifests.length !== 1) {
  throw new Error(`index.json names ${layoutIndex.manifests.length} images`)
}
const indexDigest = layoutIndex.manifests[0].digest
const name = (layoutIndex.manifests[0].annotations || {})['org.opencontainers.image.ref.name']
if (!name) {
  throw new Error('index.json gives the image no name (org.opencontainers.image.ref.name)')
}
const version = name.split(':').pop()
const index = JSON.parse(blob(indexDigest))

const image = new Models.Component(ComponentType.Container, 'hello', {
  bomRef: 'index',
  version,
  description: 'the image index: one image for each platform',
  hashes: hashes(hex(indexDigest)),
  licenses: mit(),
  purl: new PackageURL('oci', null, 'hello', indexDigest, { tag: version }),
  properties: properties(commit
    ? [['org.opencontainers.image.revision', commit]]
    : [])
})

const platformImages = index.manifests.map(entry => {
  const p = entry.platform
  const platform = [p.os, p.architecture, p.variant].filter(Boolean).join('/')
  const manifest = JSON.parse(blob(entry.digest))
  const files = manifest.layers.flatMap(layer => {
    const content = blob(layer.digest)
    return tar(['-tzf', '-'], content).toString().split('\n')
      .filter(path => path !== '' && !path.endsWith('/'))
      .map(path => new Models.Component(ComponentType.File, `/${path.replace(/^\.?\//, '')}`, {
        bomRef: `${platform}:/${path}`,
        hashes: hashes(sha256(tar(['-xzOf', '-', path], content))),
        licenses: mit(),
        properties: properties([['oci:layer', layer.digest]])
      }))
  })
  const component = new Models.Component(ComponentType.Container, 'hello', {
    bomRef: platform,
    version,
    description: `the image for ${platform}`,
    hashes: hashes(hex(entry.digest)),
    licenses: mit(),
    purl: new PackageURL('oci', null, 'hello', entry.digest,
      { arch: p.architecture, tag: version }),
    properties: properties([['oci:platform', platform], ['oci:config', manifest.config.digest]]),
    components: new Models.ComponentRepository(files)
  })
  files.forEach(file => component.dependencies.add(file.bomRef))
  image.dependencies.add(component.bomRef)
  return component
})

// The Debian packages of the tools that built it, and this library.
const tools = fs.readFileSync(packagesFile, 'utf8').split('\n').filter(Boolean).map(line => {
  const [pkg, pkgVersion, architecture] = line.split(/\s+/)
  return new Models.Component(ComponentType.Application, pkg, {
    version: pkgVersion,
    purl: new PackageURL('deb', 'debian', pkg, pkgVersion, { arch: architecture })
  })
})
const library = require('@cyclonedx/cyclonedx-library/package.json')
tools.push(new Models.Component(ComponentType.Library, library.name.split('/')[1], {
  group: library.name.split('/')[0],
  version: library.version,
  purl: new PackageURL('npm', library.name.split('/')[0], library.name.split('/')[1], library.version)
}))

const bom = new Models.Bom({
  metadata: new Models.Metadata({
    component: image,
    tools: new Models.Tools({ components: new Models.ComponentRepository(tools) }),
    lifecycles: new Models.LifecycleRepository([CDX.Enums.LifecyclePhase.Build])
  }),
  components: new Models.ComponentRepository(platformImages)
})
if (process.env.SOURCE_DATE_EPOCH) {
  bom.metadata.timestamp = new Date(Number(process.env.SOURCE_DATE_EPOCH) * 1000)
}

const serializer = new CDX.Serialize.JsonSerializer(new CDX.Serialize.JSON.Normalize.Factory(cyclonedx))
const serialize = () => serializer.serialize(bom, { sortLists: true, space: 2 }) + '\n'

// A name-based (version 5) UUID of the document without its serial number.
function uuidFrom (text) {
  const namespace = Buffer.from('6ba7b8119dad11d180b400c04fd430c8', 'hex') // RFC 4122's URL namespace
  const b = crypto.createHash('sha1').update(namespace).update(text).digest().subarray(0, 16)
  b[6] = (b[6] & 0x0f) | 0x50
  b[8] = (b[8] & 0x3f) | 0x80
  const h = b.toString('hex')
  return `${h.slice(0, 8)}-${h.slice(8, 12)}-${h.slice(12, 16)}-${h.slice(16, 20)}-${h.slice(20)}`
}
bom.serialNumber = `urn:uuid:${uuidFrom(serialize())}`
const json = serialize()

validate(json).then(errors => {
  if (errors !== null) {
    console.error(`the bill of materials is not valid CycloneDX ${cyclonedx.version}:`)
    console.error(JSON.stringify(errors, null, 2))
    process.exit(1)
  }
  fs.writeFileSync(output, json)
}).catch(error => {
  console.error(error.message)
  process.exit(1)
})
