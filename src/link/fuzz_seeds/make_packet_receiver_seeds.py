#!/usr/bin/env python3
"""Writes the seeds of fuzz_packet_receiver into packet_receiver/.

Each seed is one mode byte (the receive operation, the read size and the
packets sent before, as packet_receiver_fuzz.cc reads it) and then the bytes
the organiser sends: a few well-formed packets of each type, the data size
limit and one past it, a bad checksum and a lower-case hexadecimal field.
"""
import os

HEX = "0123456789ABCDEF"


def hexfield(value, width):
    return "".join(HEX[(value >> (4 * (width - 1 - i))) & 15] for i in range(width)).encode()


def checksum(covered):
    return hexfield((-sum(covered)) % 256, 2)


def com(seq, code, data=b""):
    length = hexfield((4 + len(data)) % 256, 2)
    return b"\x01" + hexfield(seq, 2) + length + code + data + checksum(length + code + data)


def data_packet(seq, code, data):
    length = hexfield(6 + len(data), 4)
    return b"\x02" + hexfield(seq, 2) + length + code + data + checksum(length + code + data)


def ack(seq):
    return b"\x06" + hexfield(seq, 2)


def can(seq, code):
    return b"\x18" + hexfield(seq, 2) + code


# Mode bytes: mode % 3 picks receive (0), receive a COM packet (1) or wait for
# an ACK (2); 1 + mode % 7 bytes come at each read; (mode >> 3) % 4 pairs of an
# ACK and a CAN are sent first.
SEEDS = {
    "com_call": b"\x00" + com(0, b"0200"),
    "com_with_data": b"\x01" + com(3, b"8910", b"10002015"),
    "data_block": b"\x00" + data_packet(0, b"101000", b"AB"),
    "data_at_limit": b"\x00" + data_packet(0, b"101000", b"\xc0" * 1024),
    "data_past_limit": b"\x00" + data_packet(0, b"101000", b"\xc0" * 1025),
    "bad_checksum": b"\x00" + com(0, b"0200")[:-2] + b"00" + com(1, b"0200"),
    "lower_case_sequence": b"\x00\x01" + b"0a" + b"04" + b"0200DA",
    "can_then_com": b"\x00" + can(0, b"0100") + com(1, b"8811"),
    "ack_after_sends": b"\x0a" + ack(1) + ack(0),
    "unknown_type_then_ack": b"\x02" + b"\x7f" + ack(255),
    "conversation": b"\x00" + com(0, b"0200") + ack(0) + com(1, b"8201", b"0000")
    + data_packet(2, b"101001", b"\x1b\xa0xyz") + can(3, b"0100"),
}

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "packet_receiver")
os.makedirs(here, exist_ok=True)
for name, body in SEEDS.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(body)
