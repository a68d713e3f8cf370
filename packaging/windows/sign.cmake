# Authenticode signing for the scripts that make the Windows packages, with osslsigncode.
# The certificate and its private key come from the environment, so that they never enter the
# build tree or its cache:
#   PALUMO_SIGN_CERT           the certificate, with its chain, PEM
#   PALUMO_SIGN_KEY            its private key, PEM, unencrypted (kept on the signing machine only)
#   PALUMO_SIGN_TIMESTAMP_URL  optional: an RFC 3161 time-stamping service, so that signatures
#                              stay valid after the certificate expires
# Neither of the first two set: nothing is signed. Only one of them, or a file that is missing,
# stops the script: a release meant to be signed must never come out unsigned.

find_program(PALUMO_OSSLSIGNCODE osslsigncode)

# Sets variable to whether signing is asked for, and checks what it needs.
function(palumo_signing_configured variable)
    set(cert "$ENV{PALUMO_SIGN_CERT}")
    set(key "$ENV{PALUMO_SIGN_KEY}")
    if(cert STREQUAL "" AND key STREQUAL "")
        message(STATUS "Not signed: PALUMO_SIGN_CERT and PALUMO_SIGN_KEY are not set")
        set(${variable} FALSE PARENT_SCOPE)
        return()
    endif()
    if(cert STREQUAL "" OR key STREQUAL "")
        message(FATAL_ERROR "Signing needs both PALUMO_SIGN_CERT and PALUMO_SIGN_KEY")
    endif()
    foreach(file "${cert}" "${key}")
        if(NOT EXISTS "${file}" OR IS_DIRECTORY "${file}")
            message(FATAL_ERROR "Signing: no such file: ${file}")
        endif()
    endforeach()
    if(NOT PALUMO_OSSLSIGNCODE)
        message(FATAL_ERROR "Signing needs osslsigncode: run tools/setup/install-packages.sh")
    endif()
    set(${variable} TRUE PARENT_SCOPE)
endfunction()

# palumo_sign(description files...): signs each file in place (PE programs and libraries, MSIs)
# with SHA-256; the description is what Windows shows as the signed content's name.
function(palumo_sign description)
    set(timestamp)
    if(NOT "$ENV{PALUMO_SIGN_TIMESTAMP_URL}" STREQUAL "")
        set(timestamp -ts "$ENV{PALUMO_SIGN_TIMESTAMP_URL}")
    endif()
    foreach(file IN LISTS ARGN)
        execute_process(COMMAND "${PALUMO_OSSLSIGNCODE}" sign -certs "$ENV{PALUMO_SIGN_CERT}"
                                -key "$ENV{PALUMO_SIGN_KEY}" -h sha256 -n "${description}"
                                ${timestamp} -in "${file}" -out "${file}.signed"
                        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
        if(NOT result EQUAL 0)
            file(REMOVE "${file}.signed")
            message(FATAL_ERROR "Signing ${file} failed:\n${output}")
        endif()
        file(RENAME "${file}.signed" "${file}")
        message(STATUS "Signed ${file}")
    endforeach()
endfunction()
