#!/usr/bin/env python3
"""A measuring session from Python through the server library's C interface (ctypes), with the
plug-in loaded in-process. On a Remote Desktop host, open the client with
library.palumo_open_wts(None, PALUMO_CURRENT_SESSION, None) instead.
Run as: python3 session.py LIBRARY PLUGIN (libpalumo_server_c.so or palumo_server_c.dll)."""
import ctypes
import sys

PALUMO_OK = 0
PALUMO_CURRENT_SESSION = 0xFFFFFFFF
VALUE_CAPACITY = 1024  # a whole spectrum is well under this
MEASURE_TIMEOUT_MS = 60000

library = ctypes.CDLL(sys.argv[1])
library.palumo_open_in_process.restype = ctypes.c_void_p
library.palumo_open_in_process.argtypes = [ctypes.c_char_p]
library.palumo_open_wts.restype = ctypes.c_void_p
library.palumo_open_wts.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
library.palumo_call.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_uint,
                                ctypes.c_char_p, ctypes.c_size_t]
library.palumo_message.restype = ctypes.c_char_p
library.palumo_message.argtypes = [ctypes.c_void_p]
library.palumo_close.argtypes = [ctypes.c_void_p]


def call(client, request):
    value = ctypes.create_string_buffer(VALUE_CAPACITY)
    status = library.palumo_call(client, request.encode(), MEASURE_TIMEOUT_MS, value, len(value))
    if status != PALUMO_OK:
        raise RuntimeError("%s: %s" % (request, library.palumo_message(client).decode()))
    return value.value.decode()


client = library.palumo_open_in_process(sys.argv[2].encode())
if not client:
    sys.exit("cannot load the plug-in " + sys.argv[2])
try:
    for request in ["Init|sim|", "Connect|", "Calibrate|", "Measure|"]:
        call(client, request)
    spectrum = [float(value) for value in call(client, "GetSpectralDataAll|0|").split(";")]
    print("%s: %d values, %.2f %% at 400 nm" % (call(client, "GetAngleValue|0|"), len(spectrum),
                                                spectrum[0]))
finally:
    library.palumo_close(client)
