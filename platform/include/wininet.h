// The device's HTTP client, WinINet, as far as this program uses it.
#pragma once

#include <windows.h>

typedef void* HINTERNET;
typedef WORD INTERNET_PORT;

#define INTERNET_OPEN_TYPE_PRECONFIG 0   // the environment's proxy settings
#define INTERNET_DEFAULT_HTTP_PORT 80
#define INTERNET_DEFAULT_HTTPS_PORT 443
#define INTERNET_INVALID_PORT_NUMBER 0   // the service's default port
#define INTERNET_SERVICE_HTTP 3
#define INTERNET_FLAG_RELOAD 0x80000000  // from the host, never from a cache
#define INTERNET_FLAG_SECURE 0x00800000  // over TLS, the host's certificate verified
// Proxies asked for a fresh copy too: the desktop system's RELOAD passes only its
// own cache by, where this layer's RELOAD asks every cache on the way.
#define INTERNET_FLAG_PRAGMA_NOCACHE 0x00000100

// Why a call failed, as GetLastError gives it after the call.
#define ERROR_INTERNET_TIMEOUT 12002              // a time-out: no answer, or silence
#define ERROR_INTERNET_NAME_NOT_RESOLVED 12007    // the host's (or the proxy's) name
#define ERROR_INTERNET_OPERATION_CANCELLED 12017  // the user gave the transfer up
#define ERROR_INTERNET_CANNOT_CONNECT 12029       // no connection (winerror.h tells why, where known)
#define ERROR_INTERNET_CONNECTION_ABORTED 12030   // the connection ended before the answer's end
#define ERROR_INTERNET_CONNECTION_RESET 12031     // the connection was reset
#define ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR 12040  // over TLS, redirected to plain http
#define ERROR_INTERNET_SEC_CERT_ERRORS 12055      // the host's certificate failed the check
#define ERROR_HTTP_INVALID_SERVER_RESPONSE 12152  // an answer the layer does not take

HINTERNET InternetOpenW(LPCWSTR agent, DWORD accessType, LPCWSTR proxy, LPCWSTR proxyBypass,
                        DWORD flags);
HINTERNET InternetConnectW(HINTERNET internet, LPCWSTR serverName, INTERNET_PORT serverPort,
                           LPCWSTR userName, LPCWSTR password, DWORD service, DWORD flags,
                           DWORD_PTR context);
HINTERNET HttpOpenRequestW(HINTERNET connection, LPCWSTR verb, LPCWSTR objectName,
                           LPCWSTR version, LPCWSTR referrer, LPCWSTR* acceptTypes, DWORD flags,
                           DWORD_PTR context);
BOOL HttpSendRequestW(HINTERNET request, LPCWSTR headers, DWORD headersLength, LPVOID optional,
                      DWORD optionalLength);
BOOL InternetQueryDataAvailable(HINTERNET request, LPDWORD bytesAvailable, DWORD flags,
                                DWORD_PTR context);
BOOL InternetReadFile(HINTERNET request, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead);
BOOL InternetCloseHandle(HINTERNET handle);

// An address made of its parts (InternetCreateUrlW): the scheme, the host and
// port, and the path with its query; userName, password and extraInfo are not
// supported (null or empty). Lengths of 0 mean the texts end with a NUL.
typedef enum {
    INTERNET_SCHEME_HTTP = 1,
    INTERNET_SCHEME_HTTPS = 4,
} INTERNET_SCHEME;

typedef struct {
    DWORD dwStructSize;  // sizeof the structure
    LPWSTR lpszScheme;   // null: nScheme says
    DWORD dwSchemeLength;
    INTERNET_SCHEME nScheme;
    LPWSTR lpszHostName;
    DWORD dwHostNameLength;
    INTERNET_PORT nPort;  // left out of the address when it is the scheme's default
    LPWSTR lpszUserName;
    DWORD dwUserNameLength;
    LPWSTR lpszPassword;
    DWORD dwPasswordLength;
    LPWSTR lpszUrlPath;
    DWORD dwUrlPathLength;
    LPWSTR lpszExtraInfo;
    DWORD dwExtraInfoLength;
} URL_COMPONENTSW;

#define ICU_ESCAPE 0x80000000  // what may not stand in an address as it is, as %XX

// Writes the address of components into url, a buffer of *length characters:
// TRUE, with *length the address's characters without its NUL; FALSE when it
// does not fit (GetLastError: ERROR_INSUFFICIENT_BUFFER, *length then the
// characters needed with the NUL) or a part is missing or not supported.
BOOL InternetCreateUrlW(URL_COMPONENTSW* components, DWORD flags, LPWSTR url, LPDWORD length);
