#pragma once
// E-mail verification codes: the syntax of an address, the two requests to
// the code endpoint, the messages of a failed exchange and the proofs kept
// in "preuves.txt" of the incidents folder, each protected for this computer.
#include <QString>

#include <cstdint>

namespace zov {

struct TxReponseCode {
    bool Ok = false;
    int32_t Statut = 0;
    QString Raison;
    int32_t EssaisRestants = -1;
    QString Preuve;
    QString JusquAu;
    QString Detail;
};

bool CourrielValide(const QString& texte);

// "https://" + [Support] Hote + "/support/code/"; the configured address wins.
QString AdresseCode();
// Blocking: call them on a worker. Never raise.
TxReponseCode DemanderCode(const QString& adresse);
TxReponseCode VerifierCode(const QString& adresse, const QString& code);
TxReponseCode PosterCode(const QByteArray& json);
TxReponseCode LireReponseCode(int32_t statut, const QString& reponse);
QString MessageCode(const TxReponseCode& reponse);

// Any thread. A file that cannot be read or written raises Exception.
QString PreuvePour(const QString& adresse);
void EnregistrerPreuve(const QString& adresse, const QString& preuve, const QString& jusquAu);
void OublierPreuve(const QString& adresse);

} // namespace zov
