#!/usr/bin/python3
"""Writes an in-toto layout for the image's archive, signed with the
verifier's own key: one step, build, by the holder of the build's key,
which must have made hello-image.tar and nothing else; and an inspection
that takes the archive in the folder being verified, which must be that
product, with nothing beside it. in-toto-verify then passes exactly the
archive that the build's link names.
usage: layout.py BUILD_PUBLIC_KEY LAYOUT_PRIVATE_KEY OUTPUT [DAYS]"""
import sys

from in_toto.models.layout import Inspection, Layout, Step
from in_toto.models.metadata import Metablock
from securesystemslib import interface

ARCHIVE = "hello-image.tar"


def main(build_key_path, layout_key_path, output, days="365"):
    build_key = interface.import_ed25519_publickey_from_file(build_key_path)
    layout = Layout()
    layout.set_relative_expiration(days=int(days))
    layout.add_functionary_key(build_key)
    build = Step(name="build", pubkeys=[build_key["keyid"]])
    build.add_material_rule_from_string("ALLOW *")
    build.add_product_rule_from_string(f"CREATE {ARCHIVE}")
    build.add_product_rule_from_string("DISALLOW *")
    # Without DISALLOW * any other file beside it, or in its place, would pass.
    archive = Inspection(name="archive", run=["tar", "-tf", ARCHIVE])
    archive.add_material_rule_from_string(f"MATCH {ARCHIVE} WITH PRODUCTS FROM build")
    archive.add_material_rule_from_string("DISALLOW *")
    archive.add_product_rule_from_string(f"ALLOW {ARCHIVE}")
    archive.add_product_rule_from_string("DISALLOW *")
    layout.steps = [build]
    layout.inspect = [archive]
    signed = Metablock(signed=layout)
    signed.sign(interface.import_ed25519_privatekey_from_file(layout_key_path))
    signed.dump(output)


if __name__ == "__main__":
    if len(sys.argv) not in (4, 5):
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
