#pragma once
// Codes exchanged with the maker's support to give a lost administrator
// password back: a short request code computed from the account and the
// current state of its password, and a longer answer code carrying an
// expiry day and an ECDSA P-256 signature checked against public keys
// built into the program. The program only checks signatures; it never
// holds a private key.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVector>

#include "platform/rtl/DateHeure.h"

namespace zov {

struct TxClePublique {
    QString Id;
    QString XY; // 128 hexadecimal digits: X then Y, 32 bytes each
};

struct TxDemandeDeblocage {
    QString Code;    // canonical request code
    QString Compte;  // account code
    QString Nom;     // account name
    QString Dossier; // company name of the dossier
};

struct TxTexteDemande {
    QString Logiciel;
    QString Code;
    QString Compte;
    QString Dossier;
    QString Langue;
    QString Poste;
    DateHeure Quand;
};

// Outcome of VerifierCodeReponse.
enum TxEtatDeblocage {
    edValide = 0,
    edDemandeInvalide = 1,
    edReponseIllisible = 2,
    edSignatureRefusee = 3,
    edExpire = 4,
};

constexpr int OctetsCodeDemande = 12;
constexpr int OctetsCodeReponse = 68;

QString EncoderBase32(const QByteArray& octets);
bool DecoderBase32(const QString& texte, int nbOctets, QByteArray& octets);

QString CodeDemande(const QString& produit, const QString& compte, const QString& sel);
bool ValiderCodeDemande(const QString& texte, QString& canonique);
QString GrouperCode(const QString& code);

bool LireCodeReponse(const QString& texte, QDate& expiration, QByteArray& signature);
QByteArray MessageSigne(const QString& produit, const QString& demande, const QDate& expiration);
int VerifierCodeReponse(const QString& produit, const QString& demande, const QString& reponse, const QDate& aujourdhui,
                        const QVector<TxClePublique>& cles, QDate& expiration);

// The unlock keys of the built-in table.
QVector<TxClePublique> ClesDeblocage();
bool VerifierSignatureEcdsa(const QByteArray& point, const QByteArray& message, const QByteArray& signature);
QByteArray HexVersOctets(const QString& texte);

QString TexteDemande(const TxTexteDemande& demande);

} // namespace zov
