# Values agreed with the platform server. The defaults point at the local sandbox;
# a platform.ini next to the executable overrides each of them at run time.
set(ORVANE_SANDBOX_PORT "18480" CACHE STRING "Port of the local sandbox the defaults point at")
set(ORVANE_ACCOUNT_API_BASE "http://127.0.0.1:${ORVANE_SANDBOX_PORT}/api/" CACHE STRING "Account API base (ends /api/)")
set(ORVANE_CODE_API_BASE "http://127.0.0.1:${ORVANE_SANDBOX_PORT}/api/cv1/" CACHE STRING "Code API base (ends /api/cv1/)")
set(ORVANE_REQUEST_SALT "582716" CACHE STRING "Six-digit salt of the request key, also the RC4 client key")
set(ORVANE_CONFIG_PLACEHOLDER "qzwxecrvtbynumi" CACHE STRING "15-letter value of the configuration request's placeholder pair")
set(ORVANE_CA_FILE "" CACHE STRING "Extra CA bundle trusted for HTTPS (empty: the system's)")
# Ed25519 public key (64 hex digits) that signs update downloads. The default belongs to the
# sandbox's fixed demo key pair and must be replaced for any real server.
set(ORVANE_UPDATE_PUBLIC_KEY "9ed2b7a0912f6353db05370cb0db60e98d2bb1164b8be197c5e7a4670c7d521e" CACHE STRING
    "Public key the downloaded client update must be signed with (hex)")
# Outside services the client calls besides the two API bases, each a base address (no trailing
# "/") to which the client appends the service's fixed path; the sandbox serves them all on its port.
set(ORVANE_RECHARGE_PAGE_BASE "http://127.0.0.1:${ORVANE_SANDBOX_PORT}" CACHE STRING "Platform host of the recharge order page (/index.php)")
set(ORVANE_PAYMENT_GATEWAY_BASE "http://127.0.0.1:${ORVANE_SANDBOX_PORT}/gateway" CACHE STRING "Payment gateway (/sc_order.php, /qr_img.php)")
set(ORVANE_QR_IMAGE_BASE "http://127.0.0.1:${ORVANE_SANDBOX_PORT}/qr" CACHE STRING "QR-image service (/api.php?text=)")
set(ORVANE_OPENID_BROKER_BASE "http://127.0.0.1:${ORVANE_SANDBOX_PORT}/wechat" CACHE STRING "WeChat OpenID broker (/api/api/getOpenid)")
set(ORVANE_OPENID_RETURN_BASE "http://127.0.0.1:${ORVANE_SANDBOX_PORT}" CACHE STRING "Platform host the broker returns to (/openid.php)")
set(ORVANE_URL_SHORTENER_BASE "http://127.0.0.1:${ORVANE_SANDBOX_PORT}/dwz" CACHE STRING "URL shortener (/ajax.php?act=creat)")
set(ORVANE_API_DOC_URL "http://127.0.0.1:${ORVANE_SANDBOX_PORT}/doc/api.html" CACHE STRING "API documentation page opened in the browser")
set(ORVANE_REGISTRATION_CODE "Kq7m" CACHE STRING "Four-character verification value of the registration form")

configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildDefaults.h.in ${CMAKE_BINARY_DIR}/generated/BuildDefaults.h @ONLY)
