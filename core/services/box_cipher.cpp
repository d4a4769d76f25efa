/*
 * Implements the box cipher. The constructor copies the 32-byte key, derives the key check as a
 * CRC-32 of the key's SHA-256 digest, and sets up one encryption and one decryption context with
 * AES-256-CBC. Each later call only supplies a new IV to a context. encrypt appends the IV and
 * then the cipher text to the caller's buffer. decrypt reads that same layout back and answers
 * false instead of throwing when the length or the padding is wrong.
 */
#include "core/services/box_cipher.h"

#include "crc32.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cstring>
#include <stdexcept>

// Either pointer stays null if allocation fails; the constructor checks both before any other
// OpenSSL call uses them.
struct BoxCipher::Contexts {
    EVP_CIPHER_CTX *enc = EVP_CIPHER_CTX_new();
    EVP_CIPHER_CTX *dec = EVP_CIPHER_CTX_new();
    ~Contexts() {
        EVP_CIPHER_CTX_free(enc);
        EVP_CIPHER_CTX_free(dec);
    }
};

BoxCipher::BoxCipher(const QByteArray &key, IvSource ivSource)
    : m_ivSource(std::move(ivSource)), m_ctx(std::make_unique<Contexts>()) {
    if (key.size() != kKeySize) throw std::invalid_argument("A box key has 32 bytes.");
    std::memcpy(m_key.data(), key.constData(), kKeySize);
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(m_key.data(), m_key.size(), digest);
    m_keyCheck = boxformat::crc32(digest, sizeof digest, 0);
    // The digest is wiped as soon as the check value is taken, so no key-derived bytes stay on the
    // stack.
    OPENSSL_cleanse(digest, sizeof digest);
    if (!m_ctx->enc || !m_ctx->dec ||
        EVP_EncryptInit_ex(m_ctx->enc, EVP_aes_256_cbc(), nullptr, m_key.data(), nullptr) != 1 ||
        EVP_DecryptInit_ex(m_ctx->dec, EVP_aes_256_cbc(), nullptr, m_key.data(), nullptr) != 1)
        throw std::runtime_error("The AES cipher could not be set up.");
}

BoxCipher::~BoxCipher() { OPENSSL_cleanse(m_key.data(), m_key.size()); }

void BoxCipher::encrypt(const char *plain, qsizetype size, QByteArray &out) const {
    unsigned char iv[kIvSize];
    if (m_ivSource)
        m_ivSource(iv);
    else if (RAND_bytes(iv, kIvSize) != 1)
        throw std::runtime_error("The secure random source failed.");
    // The output goes after whatever `out` already holds. On failure it is cut back to `start`, so
    // earlier frames in the same buffer survive. Example: 20 plain bytes append 16 + 16 × (20/16 +
    // 1) = 48 bytes.
    const qsizetype start = out.size();
    out.resize(start + encryptedLength(size));
    auto *dst = reinterpret_cast<unsigned char *>(out.data() + start);
    std::memcpy(dst, iv, kIvSize);
    int n1 = 0, n2 = 0;
    // The key schedule set up once is kept; only the IV changes per value.
    if (EVP_EncryptInit_ex(m_ctx->enc, nullptr, nullptr, nullptr, iv) != 1 ||
        EVP_EncryptUpdate(m_ctx->enc, dst + kIvSize, &n1, reinterpret_cast<const unsigned char *>(plain), int(size)) != 1 ||
        EVP_EncryptFinal_ex(m_ctx->enc, dst + kIvSize + n1, &n2) != 1 || kIvSize + n1 + n2 != encryptedLength(size)) {
        out.resize(start);
        throw std::runtime_error("AES encryption failed.");
    }
}

bool BoxCipher::decrypt(const char *data, qsizetype size, QByteArray &out) const {
    // Needs at least the IV plus one block, and whole blocks after the IV. Example: 47 bytes fails
    // because 31 is not a multiple of 16.
    if (size < kIvSize + kBlockSize || (size - kIvSize) % kBlockSize != 0) return false;
    const auto *src = reinterpret_cast<const unsigned char *>(data);
    out.resize(size - kIvSize + kBlockSize);  // room EVP asks for; cut to the plain length below
    auto *dst = reinterpret_cast<unsigned char *>(out.data());
    int n1 = 0, n2 = 0;
    // The IV is the first 16 bytes of the input; the key set at construction is kept.
    if (EVP_DecryptInit_ex(m_ctx->dec, nullptr, nullptr, nullptr, src) != 1 ||
        EVP_DecryptUpdate(m_ctx->dec, dst, &n1, src + kIvSize, int(size - kIvSize)) != 1 ||
        EVP_DecryptFinal_ex(m_ctx->dec, dst + n1, &n2) != 1) {
        out.clear();
        return false;
    }
    out.resize(n1 + n2);
    return true;
}
