#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <array>
#include <functional>
#include <memory>

// AES-256 in CBC mode with PKCS#7 padding under a 32-byte box key. An encrypted value is a fresh 16-byte
// initialisation vector followed by the cipher text. Not thread-safe (one cipher context is reused).
class BoxCipher {
public:
    static constexpr int kKeySize = 32;
    static constexpr int kIvSize = 16;
    static constexpr int kBlockSize = 16;

    // Fills the 16 bytes of an initialisation vector; the default draws them from OpenSSL's secure random source.
    using IvSource = std::function<void(unsigned char *iv)>;

    // Raises std::invalid_argument unless the key has 32 bytes.
    explicit BoxCipher(const QByteArray &key, IvSource ivSource = {});
    ~BoxCipher();
    BoxCipher(const BoxCipher &) = delete;
    BoxCipher &operator=(const BoxCipher &) = delete;

    // The CRC-32 (seed 0) of the SHA-256 digest of the key: the check-value seed of an encrypted box's frames.
    quint32 keyCheck() const { return m_keyCheck; }

    // Length of the encrypted form of m plain bytes.
    static qsizetype encryptedLength(qsizetype m) { return kIvSize + kBlockSize * (m / kBlockSize + 1); }

    // Appends IV + cipher text of the plain bytes to `out`. Raises std::runtime_error when OpenSSL fails.
    void encrypt(const char *plain, qsizetype size, QByteArray &out) const;
    // Decrypts IV + cipher text into `out` (replacing its content). False when the length or the padding is wrong.
    bool decrypt(const char *data, qsizetype size, QByteArray &out) const;

private:
    struct Contexts;
    std::array<unsigned char, kKeySize> m_key{};
    quint32 m_keyCheck = 0;
    IvSource m_ivSource;
    std::unique_ptr<Contexts> m_ctx;
};
