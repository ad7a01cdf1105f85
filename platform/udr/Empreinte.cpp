// The UDR module the database engine loads to fingerprint rows in triggers
// and stored procedures: FN_SHA256 takes a text and returns the SHA-256 of
// its UTF-8 bytes as 64 lower-case hex digits (NULL gives NULL).
//
// Declared in the schema as
//   CREATE FUNCTION FN_SHA256 (TEXTE VARCHAR(8191) CHARACTER SET UTF8)
//     RETURNS VARCHAR(64) CHARACTER SET ASCII
//     EXTERNAL NAME 'zov_udr!sha256' ENGINE UDR;
// The engine hands the parameters over in their declared types; the offsets
// come from the routine's own metadata, so the code does not depend on how a
// message lays out its fields.
#define FB_UDR_STATUS_TYPE ::Firebird::ThrowStatusWrapper
#define FB_DLL_EXPORT __attribute__((visibility("default")))
// Without it OpenSSL's allocation macros write this file's path into the program.
#define OPENSSL_NO_FILENAMES
#include <firebird/UdrCppEngine.h>

#include <openssl/evp.h>

#include <cstdint>
#include <cstring>

namespace {

using Firebird::IMessageMetadata;
using Firebird::ThrowStatusWrapper;

// Raises an engine error whose text the callers see.
[[noreturn]] void Refuser(ThrowStatusWrapper* status, const char* texte)
{
    const ISC_STATUS vecteur[] = {isc_arg_gds, isc_random, isc_arg_string, reinterpret_cast<ISC_STATUS>(texte),
                                  isc_arg_end};
    throw Firebird::FbException(status, vecteur);
}

struct Champ {
    unsigned type = 0;
    unsigned longueur = 0;
    unsigned decalage = 0;
    unsigned decalageNull = 0;
};

Champ Decrire(ThrowStatusWrapper* status, IMessageMetadata* meta, unsigned index)
{
    Champ c;
    c.type = meta->getType(status, index) & ~1u;
    c.longueur = meta->getLength(status, index);
    c.decalage = meta->getOffset(status, index);
    c.decalageNull = meta->getNullOffset(status, index);
    return c;
}

} // namespace

FB_UDR_BEGIN_FUNCTION(sha256)
    // The layout of both messages, read once per routine instance.
    FB_UDR_CONSTRUCTOR
    {
        IMessageMetadata* metaEntree = metadata->getInputMetadata(status);
        entree = Decrire(status, metaEntree, 0);
        metaEntree->release();
        IMessageMetadata* metaSortie = metadata->getOutputMetadata(status);
        sortie = Decrire(status, metaSortie, 0);
        metaSortie->release();
    }

    FB_UDR_EXECUTE_FUNCTION
    {
        auto* octetsEntree = reinterpret_cast<unsigned char*>(in);
        auto* octetsSortie = reinterpret_cast<unsigned char*>(out);
        ISC_SHORT* nullSortie = reinterpret_cast<ISC_SHORT*>(octetsSortie + sortie.decalageNull);
        if (*reinterpret_cast<const ISC_SHORT*>(octetsEntree + entree.decalageNull)) {
            *nullSortie = 1;
            return;
        }

        const unsigned char* texte = nullptr;
        size_t taille = 0;
        if (entree.type == SQL_VARYING) {
            ISC_USHORT lg;
            std::memcpy(&lg, octetsEntree + entree.decalage, sizeof lg);
            texte = octetsEntree + entree.decalage + sizeof(ISC_USHORT);
            taille = lg;
        } else if (entree.type == SQL_TEXT) {
            texte = octetsEntree + entree.decalage;
            taille = entree.longueur;
        } else {
            Refuser(status, "FN_SHA256 : le parametre doit etre un texte (VARCHAR ou CHAR).");
        }

        unsigned char empreinte[EVP_MAX_MD_SIZE];
        unsigned int lgEmpreinte = 0;
        if (EVP_Digest(texte, taille, empreinte, &lgEmpreinte, EVP_sha256(), nullptr) != 1 || lgEmpreinte != 32)
            Refuser(status, "FN_SHA256 : le calcul SHA-256 a echoue (OpenSSL).");

        static const char chiffres[] = "0123456789abcdef";
        char hex[64];
        for (unsigned i = 0; i < 32; ++i) {
            hex[2 * i] = chiffres[empreinte[i] >> 4];
            hex[2 * i + 1] = chiffres[empreinte[i] & 0x0f];
        }
        if (sortie.type == SQL_VARYING && sortie.longueur >= 64) {
            const ISC_USHORT lg = 64;
            std::memcpy(octetsSortie + sortie.decalage, &lg, sizeof lg);
            std::memcpy(octetsSortie + sortie.decalage + sizeof(ISC_USHORT), hex, 64);
        } else if (sortie.type == SQL_TEXT && sortie.longueur >= 64) {
            std::memcpy(octetsSortie + sortie.decalage, hex, 64);
            std::memset(octetsSortie + sortie.decalage + 64, ' ', sortie.longueur - 64);
        } else {
            Refuser(status, "FN_SHA256 : le resultat doit etre un texte de 64 caracteres au moins.");
        }
        *nullSortie = 0;
    }

    Champ entree;
    Champ sortie;
FB_UDR_END_FUNCTION

FB_UDR_IMPLEMENT_ENTRY_POINT
