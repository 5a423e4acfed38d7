#!/usr/bin/env python3
"""Writes protocol-vectors.json: known answers of the platform's wire format.

For each request family (form, form on the session transport, action, sealed) the exact request
line and body of a few requests, the pairs a server decodes from them, the request keys, and the
decoding of a few answers of each kind, with Chinese text and the characters a query misreads.

Everything here is written from the platform's rules alone, with the code page 936 table of this
folder (checked against Python's gbk codec), hashlib's MD5 and an RC4 of a few lines: none of the
client's code is used, so a fault that the client's encoding and decoding share (and that the
sandbox, which reuses them, shares too) shows up against these bytes.

    python3 tests/data/protocol_vectors.py > tests/data/protocol-vectors.json
"""
import hashlib
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def build_default(name):
    """The default of a value agreed with the server, as the build sets it."""
    text = open(os.path.join(ROOT, 'cmake', 'PlatformDefaults.cmake'), encoding='utf-8').read()
    return re.search(r'set\(%s "([^"]*)"' % name, text).group(1)


SALT = build_default('ORVANE_REQUEST_SALT')  # RequestKey salt and RC4 client key
ACCOUNT_PATH = '/api/'
CODE_PATH = '/api/cv1/'

# Code page 936 as the reference table in this folder has it (made with ICU, not Python): every
# character a vector uses is checked against it, so Python's codec cannot slip in its own view.
TABLE = {}
for line in open(os.path.join(HERE, 'gbk936.txt')):
    code, unit = line.split()
    TABLE[int(unit[2:], 16)] = bytes.fromhex(code)


REVERSE = {code: chr(point) for point, code in TABLE.items()}


def gbk(text):
    """The GBK bytes of a text as the table gives them; Python's gbk codec must agree wherever it
    holds the character (it lacks only the euro sign, 80 in code page 936)."""
    out = b''
    for ch in text:
        code = TABLE[ord(ch)]
        if ch != '\u20ac':
            assert ch.encode('gbk') == code, 'the gbk codec disagrees on %r' % ch
        out += code
    return out


def utf8_to_gbk(data):
    """UTF-8 bytes to GBK: invalid sequences become U+FFFD, characters GBK lacks "?", and the
    text ends at the first zero byte."""
    text = data.decode('utf-8', errors='replace').split('\0')[0]
    return b''.join(gbk(ch) if ord(ch) in TABLE else b'?' for ch in text)


def without_question_marks(data):
    # "?" (3F) is never the trail byte of a double-byte GBK character (those are 40 and above).
    return data.replace(b'?', b'')


def rc4(key, data):
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) & 0xFF
        s[i], s[j] = s[j], s[i]
    i = j = 0
    out = bytearray()
    for byte in data:
        i = (i + 1) & 0xFF
        j = (j + s[i]) & 0xFF
        s[i], s[j] = s[j], s[i]
        out.append(byte ^ s[(s[i] + s[j]) & 0xFF])
    return bytes(out)


def seal(data):
    """sealText over bytes: RC4 under the client key, two uppercase hex digits a byte."""
    return rc4(SALT.encode('ascii'), data).hex().upper()


def unseal(text):
    """unsealText: hex (either case, a lone last digit ignored) back to bytes, then RC4."""
    even = text[:len(text) // 2 * 2]
    return rc4(SALT.encode('ascii'), bytes.fromhex(even))


def request_key(account, password):
    return hashlib.md5(account + password + SALT.encode('ascii')).hexdigest()


def percent(data, kept):
    return ''.join(chr(b) if chr(b) in kept else '%%%02X' % b for b in data)


LETTERS_DIGITS = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789'
# A value the client sends "as typed" goes out percent-encoded over its GBK bytes; only the
# unreserved characters of URLs stay (byte by byte, so the trail byte of a double-byte character
# that happens to be a letter stays a letter).
VALUE_KEPT = LETTERS_DIGITS + '-._~'
# urlEncode with keep-safe: letters, digits, "-" and "." stay.
KEEP_SAFE = LETTERS_DIGITS + '-.'


def url_decode(data):
    """urlDecode without its UTF-8 step: "%" and two hex digits (either case) give a byte,
    everything else, "+" included, is copied."""
    out = bytearray()
    i = 0
    hexdigits = b'0123456789abcdefABCDEF'
    while i < len(data):
        if data[i:i + 1] == b'%' and i + 2 < len(data) and data[i + 1] in hexdigits and data[i + 2] in hexdigits:
            out.append(int(data[i + 1:i + 3], 16))
            i += 3
        else:
            out.append(data[i])
            i += 1
    return bytes(out)


def form_answer(body):
    return without_question_marks(utf8_to_gbk(body))


def action_answer(body):
    return without_question_marks(utf8_to_gbk(url_decode(body)))


def sealed_answer(body):
    return without_question_marks(utf8_to_gbk(unseal(body.decode('ascii').replace('\r\n', ''))))


def referral_answer(body):
    return unseal(utf8_to_gbk(body).decode('ascii'))


def api_account_answer(body):
    return unseal(body.decode('ascii').replace('\r\n', ''))


def readable(data):
    """A byte text in GBK shown as UTF-8, for people reading the file."""
    text, i = '', 0
    while i < len(data):
        width = 2 if data[i] >= 0x81 and bytes(data[i:i + 2]) in REVERSE else 1
        text += REVERSE.get(bytes(data[i:i + width]), '\ufffd')
        i += width
    return text


# --- Requests -------------------------------------------------------------------------------------

ACCOUNT = '张三_ab~丄1'       # "丄" is 81 41: its trail byte is the letter "A"
PASSWORD = 'p&s=%+ 1?'
TOKEN = '0F1E2D3C4B5A69788796A5B4C3D2E1F0'


def pair(name, text, through='gbk'):
    """One pair as a wrapper hands it over: a GBK value, sent over its GBK bytes or as the
    percent escapes of its UTF-8 bytes."""
    return {'name': name, 'value': text, 'valueGbkHex': gbk(text).hex().upper(), 'through': through}


def keyed(account, password, *middle):
    return [pair('zh', account), pair('mm', password), *middle,
            pair('key', request_key(gbk(account), gbk(password)))]


def encoded(p):
    value = gbk(p['value'])
    if p['through'] == 'utf8':
        return percent(p['value'].encode('utf-8'), KEEP_SAFE)
    return percent(value, VALUE_KEPT)


def joined(pairs):
    return '&'.join(p['name'] + '=' + encoded(p) for p in pairs)


def server_pairs(text):
    """The pairs a server reads from a query or body: split at "&", then at the first "=",
    names and values percent-decoded to bytes (the names are ASCII, the values hex)."""
    out = []
    for piece in text.split('&'):
        if piece == '':
            continue
        name, _, value = piece.partition('=')
        out.append([url_decode(name.encode('ascii')).decode('ascii'), url_decode(value.encode('ascii')).hex().upper()])
    return out


def form(title, query, pairs):
    body = joined(pairs)
    return {'title': title, 'family': 'form', 'query': query, 'params': pairs,
            'requestLine': 'POST %s%s HTTP/1.1' % (ACCOUNT_PATH, query), 'body': body,
            'serverPairs': server_pairs(query[1:]) + server_pairs(body)}


def form_get(title, query, pairs):
    target = ACCOUNT_PATH + query + '&' + joined(pairs)
    return {'title': title, 'family': 'formGet', 'query': query, 'params': pairs,
            'requestLine': 'GET %s HTTP/1.1' % target, 'body': '',
            'serverPairs': server_pairs(target.split('?', 1)[1])}


def action(title, name, pairs):
    """pairs may hold {'tokenSlot': True}; without one the token is the first pair."""
    slots = [i for i, p in enumerate(pairs) if p.get('tokenSlot')]
    filled = list(pairs) if slots else [{'tokenSlot': True}] + list(pairs)
    filled = [pair('token', TOKEN) if p.get('tokenSlot') else p for p in filled]
    target = '%s?action=%s&%s' % (ACCOUNT_PATH, name, joined(filled))
    return {'title': title, 'family': 'action', 'action': name, 'token': TOKEN, 'params': pairs,
            'requestLine': 'GET %s HTTP/1.1' % target, 'body': '',
            'serverPairs': server_pairs(target.split('?', 1)[1])}


def sealed(title, pairs):
    plain = joined(pairs)
    body = seal(plain.encode('ascii'))
    assert unseal(body) == plain.encode('ascii')
    return {'title': title, 'family': 'sealed', 'params': pairs, 'plain': plain,
            'requestLine': 'POST %s HTTP/1.1' % CODE_PATH, 'body': body,
            'serverPairs': server_pairs(plain)}


REMARK = '备注 a&b=c%d+e/f?g€5'
REQUESTS = [
    form('form: a keyed request of a Chinese account with a password a query would misread',
         '?t=money', keyed(ACCOUNT, PASSWORD)),
    form('form: a free-text remark between the credentials and the key',
         '?u=bz_vip', keyed('demo01', 'demo123456', pair('djm', 'VIP-8_01'), pair('bz', REMARK))),
    form('form: security question and answer as the percent escapes of their UTF-8 bytes',
         '?t=Securityvalidation',
         [pair('zh', ACCOUNT), pair('mm', PASSWORD),
          pair('mbwt', '你的_问题~ 1?', 'utf8'), pair('mbda', '蓝色&=%+', 'utf8')]),
    form('form: the configuration request with its placeholder pair, no account',
         '?t=config', [pair('adbcs', build_default('ORVANE_CONFIG_PLACEHOLDER'))]),
    form('form: a login with a Chinese selection text and no key',
         '?t=login', [pair('zh', ACCOUNT), pair('mm', PASSWORD), pair('mc', '默认线路')]),
    form_get('form on the session transport, sent as GET: the pairs follow the fixed query',
             '?t=openid&type=query', [pair('zh', '用户&1=2 +')]),
    action('action: getPhone with the token after the project and a UTF-8 label',
           'getPhone', [pair('sid', '1001'), {'tokenSlot': True}, pair('qx', '1'),
                        pair('phoneType', '1'), pair('phonetope', '中国 移动_~', 'utf8')]),
    action('action: cancelRecv with the token first',
           'cancelRecv', [pair('phone', '13800138000'), pair('sid', '1001')]),
    action('action: a free text over its GBK bytes',
           'addBlacklist', [pair('sid', '1001'), pair('phone', '号码 1&2=3%4+5'), {'tokenSlot': True}]),
    sealed('sealed: the favourite ids of a Chinese account', [pair('u', 'hq_shop'), *keyed(ACCOUNT, PASSWORD)]),
    sealed('sealed: a project search by a keyword escaped through UTF-8',
           [pair('xm', 'query_list'), pair('zh', ''), pair('gjc', '微信 & QQ+', 'utf8'), pair('xs', '')]),
    sealed('sealed: two fixed pairs, then a new API account name',
           [pair('t', 'vipinfo'), pair('type', 'my'), *keyed('demo01', 'demo123456', pair('apizh', '新名_1'))]),
]

REQUEST_KEYS = []
for account, password in [('demo01', 'demo123456'), (ACCOUNT, PASSWORD), ('用户', ''), ('', '')]:
    REQUEST_KEYS.append({'account': account, 'accountGbkHex': gbk(account).hex().upper(),
                         'password': password, 'passwordGbkHex': gbk(password).hex().upper(),
                         'key': request_key(gbk(account), gbk(password))})

# --- Answers --------------------------------------------------------------------------------------


def answer(title, family, body, server_text=None):
    """body: the bytes on the wire. server_text: the UTF-8 answer text whose encoding in the
    family's own form (as a server writes it) is exactly body, where there is one."""
    decode = {'form': form_answer, 'action': action_answer, 'sealed': sealed_answer,
              'referral': referral_answer, 'apiAccount': api_account_answer}[family]
    text = decode(body)
    entry = {'title': title, 'family': family, **wire_bytes('body', body),
             'textGbkHex': text.hex().upper(), 'text': readable(text)}
    if server_text is not None:
        entry['serverText'] = server_text
    return entry


def wire_bytes(name, data):
    """Bytes as a JSON member: as they stand when they are ASCII text, else in hex under name + "Hex"."""
    if all(0x20 <= b < 0x7F or b in b'\r\n' for b in data):
        return {name: data.decode('ascii')}
    return {name + 'Hex': data.hex().upper()}


def action_body(text):
    return percent(text.encode('utf-8'), KEEP_SAFE).encode('ascii')


def sealed_body(text):
    return seal(text.encode('utf-8')).encode('ascii')


def gbk_sealed_body(text):
    return seal(gbk(text)).encode('ascii')


LOGIN = 'yes</br>api01</br>%s</br>普通用户</br></br>http://127.0.0.1:18480/api/' % TOKEN
WRAPPED = sealed_body('1|张三|VIP2|二级会员?').decode('ascii').lower()
WRAPPED = '\r\n'.join(WRAPPED[i:i + 16] for i in range(0, len(WRAPPED), 16)).encode('ascii')
ANSWERS = [
    answer('form: a login answer', 'form', LOGIN.encode('utf-8'), LOGIN),
    answer('form: a byte-order mark and a question mark are removed', 'form',
           '\ufeffa?b中文'.encode('utf-8'), '\ufeffa?b中文'),
    answer('form: characters GBK lacks are removed, the euro sign is GBK 80', 'form',
           '价格€5😀元\u00e9'.encode('utf-8'), '价格€5😀元\u00e9'),
    answer('form: invalid UTF-8 is removed', 'form', b'1|\xff\xfe\xe5\xa5\xbd\xe5\xa5|ok'),
    answer('form: the text ends at a zero byte', 'form', b'ab\x00cd'),
    answer('action: an escaped bar', 'action', b'1%7Cabc', '1|abc'),
    answer('action: a code with Chinese text, a space and a plus', 'action',
           action_body('1|13800138000|【微信】验证码：123456 请勿泄露+'), '1|13800138000|【微信】验证码：123456 请勿泄露+'),
    answer('action: the expired-token refusal', 'action', action_body('0|登录已失效，请重新登录'),
           '0|登录已失效，请重新登录'),
    answer('action: lowercase escapes', 'action', b'%e4%b8%ad%e6%96%87'),
    answer('action: an escaped and a plain question mark are both removed, "+" stays', 'action', b'a%3Fb?c+d%2B'),
    answer('action: unescaped UTF-8 bytes are decoded too', 'action', '1|短信'.encode('utf-8')),
    answer('sealed: favourite ids', 'sealed', sealed_body('|1001|1002|1005|1006|2001|'),
           '|1001|1002|1005|1006|2001|'),
    answer('sealed: Chinese fields, the question mark removed', 'sealed', sealed_body('1|张三|VIP2|二级会员?'),
           '1|张三|VIP2|二级会员?'),
    answer('sealed: lowercase hex broken into CR LF lines', 'sealed', WRAPPED),
    answer('sealed: the key refusal', 'sealed', sealed_body('0|身份验证失败，请重新登录'),
           '0|身份验证失败，请重新登录'),
    answer('referral: RC4 of GBK text, question marks kept', 'referral',
           gbk_sealed_body('1|http://127.0.0.1:18480/reg?tg=张三&x=?'), '1|http://127.0.0.1:18480/reg?tg=张三&x=?'),
    answer('API account: CR LF removed, RC4 of GBK text, question marks kept', 'apiAccount',
           b'\r\n'.join([gbk_sealed_body('1|修改成功?新名_1')[:10], gbk_sealed_body('1|修改成功?新名_1')[10:]])),
    answer('API account: as the server writes it', 'apiAccount', gbk_sealed_body('0|密保答案错误'), '0|密保答案错误'),
]

# Known world of a freshly seeded sandbox: requests whose answers its README fixes.
DEMO = keyed('demo01', 'demo123456')
SANDBOX = [
    {'title': 'the favourite ids of demo01', 'request': sealed('', [pair('u', 'hq_shop'), *DEMO]),
     **wire_bytes('answerBody', sealed_body('|1001|1002|1005|1006|2001|'))},
    {'title': 'a token no login issued', 'request': action('', 'getSummary', []),
     **wire_bytes('answerBody', action_body('0|登录已失效，请重新登录'))},
    {'title': 'a keyed sealed request with a wrong password',
     'request': sealed('', [pair('u', 'hq_shop'), *keyed('demo01', 'demo12345&')]),
     **wire_bytes('answerBody', sealed_body('0|身份验证失败，请重新登录'))},
]

json.dump({'salt': SALT, 'accountPath': ACCOUNT_PATH, 'codePath': CODE_PATH,
           'requestKeys': REQUEST_KEYS, 'requests': REQUESTS, 'answers': ANSWERS, 'sandbox': SANDBOX},
          sys.stdout, ensure_ascii=False, indent=1)
sys.stdout.write('\n')
