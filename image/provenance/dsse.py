"""DSSE envelopes (github.com/secure-systems-lab/dsse, v1.0) signed and
checked with securesystemslib keys: the signature covers the payload's type
and bytes in DSSE's pre-authentication encoding, never the JSON around it."""
import base64
import binascii

from securesystemslib import keys
from securesystemslib.signer import SSlibSigner

PAYLOAD_TYPE = "application/vnd.in-toto+json"


def pae(payload_type, payload):
    """DSSE's pre-authentication encoding of a payload."""
    kind = payload_type.encode()
    return b"DSSEv1 %d %s %d %s" % (len(kind), kind, len(payload), payload)


def sign(payload, private_key):
    """An envelope of the payload, signed with the key (ed25519: the same
    signature every time for the same key and payload)."""
    signature = SSlibSigner(private_key).sign(pae(PAYLOAD_TYPE, payload))
    return {
        "payloadType": PAYLOAD_TYPE,
        "payload": base64.b64encode(payload).decode(),
        "signatures": [{
            "keyid": signature.keyid,
            "sig": base64.b64encode(binascii.unhexlify(signature.signature)).decode(),
        }],
    }


def verified_payload(envelope, public_key):
    """The payload's bytes, where a signature of the key covers them; else
    ValueError, saying why."""
    if envelope.get("payloadType") != PAYLOAD_TYPE:
        raise ValueError(f"the payload's type is {envelope.get('payloadType')!r}, not {PAYLOAD_TYPE}")
    payload = base64.b64decode(envelope["payload"], validate=True)
    signed = pae(PAYLOAD_TYPE, payload)
    mine = [s for s in envelope.get("signatures", []) if s.get("keyid") == public_key["keyid"]]
    if not mine:
        raise ValueError(f"no signature by key {public_key['keyid']}")
    for signature in mine:
        hex_signature = binascii.hexlify(base64.b64decode(signature["sig"])).decode()
        if keys.verify_signature(public_key, {"keyid": public_key["keyid"], "sig": hex_signature}, signed):
            return payload
    raise ValueError(f"the signature by key {public_key['keyid']} does not match the payload")
