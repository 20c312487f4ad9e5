#!/bin/sh
# Installs the CycloneDX library that package-lock.json pins into this
# folder, from the npm registry, and marks it installed. Where the registry
# cannot be reached, the file unavailable says why, the image is built
# without its SBOM, and the next build tries again.
rm -f installed unavailable
if npm ci --omit=optional --ignore-scripts --no-audit --no-fund --cache cache >npm.log 2>&1; then
    touch installed
else
    grep -m1 -E 'npm (ERR!|error) (code|request to)' npm.log >unavailable || echo "npm ci failed" >unavailable
    echo "warning: the CycloneDX library could not be installed from the npm registry" \
         "($(cat unavailable); see $PWD/npm.log): the image is built without its SBOM" >&2
fi
