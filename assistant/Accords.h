#pragma once
// The dossier's consent to the assistant (table ASSISTANT_ACCORDS): at most
// one active row, holding the accepted text and its version. The assistant
// works only while the active consent carries the current text version.
#include <QDateTime>
#include <QString>

#include <cstdint>

namespace zov {

// The version of the consent text this program shows.
inline constexpr char VersionTexteAccord[] = "2026-11-11";
// The rows of one search of the model, given in the consent text.
inline constexpr int LignesParRechercheIa = 200;

struct TxAccordAssistant {
    qint64 Id = 0;
    QDateTime AccordeLe;
    QString Utilisateur;
    QString Courriel;
    QString VersionTexte;
};

// 0: closed connection or no table; 1: no active consent; 2: another text
// version; 3: the current version (the assistant may work).
int EtatAccordAssistant();
bool AccordActif(TxAccordAssistant& accord);
bool TableAccordsPresente();
QString NomUtilisateurAccord();
QString TexteAccordAssistant();
QString PhraseAcceptation(const QString& societe);

class TxAccordsAssistant {
public:
    TxAccordsAssistant() = delete;
    // Withdraws the active consent and records the new one in one
    // transaction; the new ID_ACCORD.
    static qint64 Enregistrer(const QString& courriel, const QString& societe, const QString& texteAccepte);
    // Withdraws the active consent; with effacer, blanks the texts of the
    // journal's exchanges and returns how many rows were blanked.
    static int Retirer(bool effacer);
};

// The refusal of a dossier that has no consent table yet.
QString xTexteTableAbsente();
// Why the assistant is off, for an administrator or another user.
QString xTexteCoupure(int etat, bool administrateur);
// A file name from a free text: the characters a file system refuses become
// "-", at most 80 characters; empty, "." and ".." give "document".
QString xNomFichier(const QString& texte);

} // namespace zov
