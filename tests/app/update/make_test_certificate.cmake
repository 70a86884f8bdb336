# A self-signed certificate for 127.0.0.1, valid for two days, with its key: OUT/cert.pem, OUT/key.pem.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(
  COMMAND "${OPENSSL}" req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1
          -addext subjectAltName=IP:127.0.0.1 -keyout "${OUT}/key.pem" -out "${OUT}/cert.pem"
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "openssl could not make the test certificate: ${errors}")
endif()
