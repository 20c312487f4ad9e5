#!/usr/bin/env bash
# Checks the image through Docker Content Trust, the one check Docker Engine
# makes of what it pulls: on a registry, a Docker Engine and a notary-server
# of the test's own (TLS from a CA the test makes, trust data in memory),
# notary signs the tag with the index's digest and size; then
# `DOCKER_CONTENT_TRUST=1 docker pull` must resolve the tag to the index
# digest and take this machine's platform from it, also once a forged index
# is pushed under the tag, and refuse a tag with no trust data and a
# repository with none, with the words given. Without content trust, the
# engine takes the forged index.
# usage: content-trust.sh ARCHIVE SOURCE_DIR BUILD_DIR VERSION
set -euo pipefail
archive=$1 source_dir=$2 build=$3 version=$4
source "$(dirname "$0")/engine.sh"
skip_unless_tools notary notary notary-server
skip_unless_tools openssl openssl
in_own_namespaces "$build/image-content-trust" "$@"
# The docker client checks a notary-server's certificate only for a
# registry it holds secure, which a registry on 127.0.0.0/8 is not: this
# one has an address of the namespace's own, which the engine alone is told
# to reach over plain HTTP.
registry_address=10.232.0.1
ip address add "$registry_address/32" dev lo
engine_settings='"insecure-registries": ["10.232.0.1/32"]'
start_engine
failures=0

# The CA, and the notary-server's certificate for 127.0.0.1.
tls=$state/tls
mkdir "$tls"
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 1 -subj "/CN=hello test CA" \
    -keyout "$tls/ca.key" -out "$tls/ca.crt" 2>/dev/null
openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj /CN=127.0.0.1 \
    -keyout "$tls/server.key" -out "$tls/server.csr" 2>/dev/null
printf 'subjectAltName = IP:127.0.0.1\nextendedKeyUsage = serverAuth\n' >"$tls/server.ext"
openssl x509 -req -in "$tls/server.csr" -CA "$tls/ca.crt" -CAkey "$tls/ca.key" -set_serial 1 -days 1 \
    -extfile "$tls/server.ext" -out "$tls/server.crt" 2>/dev/null

notary_address=127.0.0.1:$(free_port 4443)
cat >"$state/notary-server.json" <<END
{
    "server": {"http_addr": "$notary_address", "tls_cert_file": "$tls/server.crt", "tls_key_file": "$tls/server.key"},
    "trust_service": {"type": "local", "key_algorithm": "ecdsa"},
    "storage": {"backend": "memory"},
    "logging": {"level": "warn"}
}
END
notary-server -config "$state/notary-server.json" -logf logfmt >"$state/notary-server.log" 2>&1 &
notary_pid=$!
stop() {
    local status=$?
    set +e
    kill "$notary_pid" && wait "$notary_pid"
    stop_engine "$status"
}
trap stop EXIT
wait_for listening "${notary_address##*:}" || { cat "$state/notary-server.log"; exit 1; }

# The publisher's keys and trust data, and the engine's client's, apart.
export NOTARY_ROOT_PASSPHRASE=hello-root NOTARY_TARGETS_PASSPHRASE=hello-targets \
       NOTARY_SNAPSHOT_PASSPHRASE=hello-snapshot
notary=(notary --trustDir "$state/notary" --server "https://$notary_address" --tlscacert "$tls/ca.crt")
# The client trusts a notary-server's certificates issued by the CAs of
# tls/HOST:PORT/ in its configuration folder.
mkdir -p "$DOCKER_CONFIG/tls/$notary_address"
cp "$tls/ca.crt" "$DOCKER_CONFIG/tls/$notary_address/ca.crt"
trusted() {
    DOCKER_CONTENT_TRUST=1 DOCKER_CONTENT_TRUST_SERVER=https://$notary_address timeout 120 docker "$@"
}
# A client whose configuration has no CA for the notary-server.
mkdir "$state/client-without-ca"
trusted_without_ca() {
    DOCKER_CONFIG=$state/client-without-ca trusted "$@"
}

image=$registry/hello
skopeo copy --quiet --all --dest-tls-verify=false "oci-archive:$archive" "docker://$image:$version"
skopeo copy --quiet --all --dest-tls-verify=false "oci-archive:$archive" "docker://$image:untrusted"
skopeo copy --quiet --all --dest-tls-verify=false "oci-archive:$archive" "docker://$registry/elsewhere/hello:$version"
tar -xOf "$archive" index.json >"$state/index.json"
index=$(jq -er '.manifests[0].digest' "$state/index.json")
size=$(jq -er '.manifests[0].size' "$state/index.json")
"${notary[@]}" init "$image"
"${notary[@]}" addhash "$image" "$version" "$size" --sha256 "${index#sha256:}"
"${notary[@]}" publish "$image"
echo "notary list $image:"
"${notary[@]}" list "$image"

platform=$(docker version --format '{{.Server.Os}}/{{.Server.Arch}}')
# Pulls $2 (docker pull, or with content trust) into an engine emptied of
# images first; checks that it took the image of platform $3 from the index
# of digest $4, or refused with the words $3.
pull() {
    local how=$1 reference=$2 outcome=$3 digest=${4:-} status=0 took
    docker image prune --all --force >/dev/null
    "$how" pull "$reference" >"$state/output" 2>"$state/errors" || status=$?
    case $outcome in
    refused:*) expect_refusal "$status" "${outcome#refused: }" "$state/errors" ;;
    *)
        if [ "$status" != 0 ]; then
            fail "  refused, with exit status $status: $(cat "$state/errors")"
            return
        fi
        took=$(docker image inspect --format '{{.Id}}{{range .RepoDigests}} {{.}}{{end}}' "$reference")
        if [ "$took" != "$(config_of "$archive" "$outcome") ${reference%:*}@$digest" ]; then
            fail "  took $took, not $outcome's image $(config_of "$archive" "$outcome") of ${reference%:*}@$digest"
        else
            echo "  took $outcome's image of ${reference%:*}@$digest: $(grep -F "$digest" "$state/output" | head -1)"
        fi ;;
    esac
}
run_cases() {
    local case name how reference outcome digest
    for case in "$@"; do
        IFS='|' read -r name how reference outcome digest <<<"${case//$'\n'/}"
        reference=${reference%% *}
        echo "$name, $how pull $reference:"
        pull "$how" "$reference" "$outcome" "$digest"
    done
}

# name | how pulled | reference | outcome | index digest taken
cases=(
    "trusted tag|trusted|$image:$version|$platform|$index"
    "no CA for the notary-server|trusted_without_ca|$image:$version
     |refused: x509: certificate signed by unknown authority"
    "no trust data for the tag|trusted|$image:untrusted|refused: No valid trust data for untrusted"
    "no trust data for the repository|trusted|$registry/elsewhere/hello:$version
     |refused: does not have trust data for $registry/elsewhere/hello"
)
run_cases "${cases[@]}"

# A forged index under the tag, whose linux/amd64 entry names the
# linux/s390x manifest: the trust data still names the index.
forged=$(forge_index "$archive" "$state/forged")
skopeo copy --quiet --all --dest-tls-verify=false "oci:$state/forged" "docker://$image:$version"
cases=(
    "a forged index under the tag|trusted|$image:$version|$platform|$index"
    "a forged index under the tag|docker|$image:$version|linux/s390x|$forged"
)
run_cases "${cases[@]}"
exit $((failures > 0))
