# Writes the built online configuration asset: the committed asset (which carries no secret)
# with the deployment values filled in from the deployment configuration file.
#
#   cmake -DINPUT=<committed asset> -DDEPLOY=<deployment config> -DOUTPUT=<built asset>
#         [-DMAPPING=key=member;...] -P InjectConfig.cmake
#
# Deployment key -> asset member, by default: appId -> appId, appSecret -> appSecret,
# webClientId -> googleWebClientId, and, when present, gameServerBaseUrl and caBundlePath.
# MAPPING replaces that list (the desktop sign-in asset takes identityKey). Values are never printed.

foreach(var INPUT DEPLOY OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "InjectConfig: ${var} is not set")
  endif()
endforeach()

if(NOT EXISTS "${DEPLOY}")
  message(FATAL_ERROR "InjectConfig: deployment configuration not found: ${DEPLOY} "
                      "(set KELVADO_DEPLOY_CONFIG to the deployment configuration file)")
endif()

file(READ "${INPUT}" config)
file(READ "${DEPLOY}" deploy)
string(JSON kind ERROR_VARIABLE error TYPE "${config}")
if(error OR NOT kind STREQUAL "OBJECT")
  message(FATAL_ERROR "InjectConfig: ${INPUT} is not a JSON object")
endif()
string(JSON kind ERROR_VARIABLE error TYPE "${deploy}")
if(error OR NOT kind STREQUAL "OBJECT")
  message(FATAL_ERROR "InjectConfig: ${DEPLOY} is not a JSON object")
endif()

if(DEFINED MAPPING)
  set(mapping ${MAPPING})
else()
  set(mapping appId=appId appSecret=appSecret webClientId=googleWebClientId
              gameServerBaseUrl=gameServerBaseUrl caBundlePath=caBundlePath)
endif()
foreach(pair IN LISTS mapping)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 key)
  list(GET pair 1 member)
  string(JSON kind ERROR_VARIABLE missing TYPE "${deploy}" ${key})
  if(missing)
    if(key STREQUAL "appSecret")
      message(WARNING "InjectConfig: ${DEPLOY} has no appSecret; the built game has no game server configuration")
    endif()
    continue()
  endif()
  if(NOT kind STREQUAL "STRING")
    message(FATAL_ERROR "InjectConfig: ${DEPLOY}: ${key} must be a string")
  endif()
  string(JSON value GET "${deploy}" ${key})
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(JSON config ERROR_VARIABLE error SET "${config}" ${member} "\"${value}\"")
  if(error)
    message(FATAL_ERROR "InjectConfig: ${DEPLOY}: ${key} cannot be written into the asset")
  endif()
endforeach()

# Written whole and swapped in, and only when it changed, so dependants rebuild only then.
get_filename_component(outputDir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${outputDir}")
file(WRITE "${OUTPUT}.tmp" "${config}\n")
file(CHMOD "${OUTPUT}.tmp" PERMISSIONS OWNER_READ OWNER_WRITE)
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
