# Values agreed with the platform server. The defaults point at the local sandbox;
# a platform.ini next to the executable overrides each of them at run time.
set(ORVANE_SANDBOX_PORT "18480" CACHE STRING "Port of the local sandbox the defaults point at")
set(ORVANE_ACCOUNT_API_BASE "http://127.0.0.1:${ORVANE_SANDBOX_PORT}/api/" CACHE STRING "Account API base (ends /api/)")
set(ORVANE_CODE_API_BASE "http://127.0.0.1:${ORVANE_SANDBOX_PORT}/api/cv1/" CACHE STRING "Code API base (ends /api/cv1/)")
set(ORVANE_REQUEST_SALT "582716" CACHE STRING "Six-digit salt of the request key, also the RC4 client key")
set(ORVANE_CONFIG_PLACEHOLDER "qzwxecrvtbynumi" CACHE STRING "15-letter value of the configuration request's placeholder pair")
set(ORVANE_CA_FILE "" CACHE STRING "Extra CA bundle trusted for HTTPS (empty: the system's)")
# Ed25519 public key (64 hex digits) that signs update downloads. The default belongs to the
# sandbox's fixed demo key pair, whose secret half is published: the client trusts it only for
# update addresses on the loopback interface. A build for a real server sets its own key.
set(ORVANE_SANDBOX_UPDATE_PUBLIC_KEY "9ed2b7a0912f6353db05370cb0db60e98d2bb1164b8be197c5e7a4670c7d521e")
set(ORVANE_UPDATE_PUBLIC_KEY "${ORVANE_SANDBOX_UPDATE_PUBLIC_KEY}" CACHE STRING
    "Public key the downloaded client update must be signed with (hex)")
string(TOLOWER "${ORVANE_UPDATE_PUBLIC_KEY}" orvane_update_key_lower)
if(orvane_update_key_lower STREQUAL ORVANE_SANDBOX_UPDATE_PUBLIC_KEY AND
   NOT ORVANE_ACCOUNT_API_BASE MATCHES "^https?://(127\\.|localhost|\\[::1\\])")
  message(WARNING "ORVANE_ACCOUNT_API_BASE is not on this machine but ORVANE_UPDATE_PUBLIC_KEY is the sandbox's "
                  "demo key: this client will refuse every update until the platform's own key is set.")
endif()

# The public-docking signature: md5(account "-" a slice of md5(account API base "-" salt)), sent
# under a query key of its own. Salt and key are 16 letters or digits; the slice lies within the
# 32 hex digits of the first digest.
set(ORVANE_PUBLIC_SIGNATURE_SALT "Qm7rTz2LxW9bKp4N" CACHE STRING "Salt of the public-docking signature (16 letters or digits)")
set(ORVANE_PUBLIC_SIGNATURE_KEY "vS3kXe8JqD5nRw2Y" CACHE STRING "Query key the public-docking signature travels under (16 letters or digits)")
set(ORVANE_PUBLIC_SIGNATURE_OFFSET "5" CACHE STRING "Offset of the slice of the first signature digest (0 to 31)")
set(ORVANE_PUBLIC_SIGNATURE_LENGTH "12" CACHE STRING "Length of the slice of the first signature digest (1 to 32; offset + length at most 32)")
# Outside services the client calls besides the two API bases, each a base address (no trailing
# "/") to which the client appends the service's fixed path; the sandbox serves them all on its port.
set(ORVANE_RECHARGE_PAGE_BASE "http://127.0.0.1:${ORVANE_SANDBOX_PORT}" CACHE STRING "Platform host of the recharge order page (/index.php)")
set(ORVANE_PAYMENT_GATEWAY_BASE "http://127.0.0.1:${ORVANE_SANDBOX_PORT}/gateway" CACHE STRING "Payment gateway (/sc_order.php, /qr_img.php)")
set(ORVANE_QR_IMAGE_BASE "http://127.0.0.1:${ORVANE_SANDBOX_PORT}/qr" CACHE STRING "QR-image service (/api.php?text=)")
set(ORVANE_OPENID_BROKER_BASE "http://127.0.0.1:${ORVANE_SANDBOX_PORT}/wechat" CACHE STRING "WeChat OpenID broker (/api/api/getOpenid)")
set(ORVANE_OPENID_RETURN_BASE "http://127.0.0.1:${ORVANE_SANDBOX_PORT}" CACHE STRING "Platform host the broker returns to (/openid.php)")
set(ORVANE_URL_SHORTENER_BASE "http://127.0.0.1:${ORVANE_SANDBOX_PORT}/dwz" CACHE STRING "URL shortener (/ajax.php?act=creat)")
set(ORVANE_API_DOC_URL "" CACHE STRING "API documentation page opened in the browser instead of the account API base without \"do.php\" (empty: that base)")
# Build folders configured before keep the sandbox page that was the default then: it would
# override the account API base.
if(ORVANE_API_DOC_URL STREQUAL "http://127.0.0.1:${ORVANE_SANDBOX_PORT}/doc/api.html")
  set_property(CACHE ORVANE_API_DOC_URL PROPERTY VALUE "")
endif()
set(ORVANE_REGISTRATION_CODE "Kq7m" CACHE STRING "Four-character verification value of the registration form")

# A packaged client reads the system's platform.ini before the one beside its executable.
include(GNUInstallDirs)
set(ORVANE_SYSTEM_CONFIG_DIR "${CMAKE_INSTALL_FULL_SYSCONFDIR}/orvane")
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildDefaults.h.in ${CMAKE_BINARY_DIR}/generated/BuildDefaults.h @ONLY)
