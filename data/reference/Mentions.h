#pragma once
// Legal mentions printed at the foot of sales documents (table MENTIONS).
// "FORME_CAPITAL" and "REGISTRE" are computed from the company record, a
// copy of their text kept in TEXTE for the other readers of the table; the
// system rows are laid by the schema scripts and are never deleted.
#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

struct TxRenseignements;

struct TxMention {
    int32_t Id = 0;
    QString Code; // system code, else empty; never written by the program
    QString Groupe = QStringLiteral("AUTRE"); // "OBLIGATOIRE", "PARTICULIERE", "EXONERATION", "AUTRE"
    int32_t Ordre = 0;
    QString Objet;
    QString Texte;
    QString CodeNote; // e-invoice note subject, three letters
    bool Inclure = true;
    QString Quand = QStringLiteral("TOUJOURS");
    bool Systeme = false;
    int32_t VersionLigne = 0;

    void Vider() { *this = TxMention(); }
    bool Existant() const { return Id > 0; }
    bool EstCalculee() const;
};

// The situations of one document that select mentions, as a bit mask.
enum TxSituationMention : uint32_t {
    smAutoliquidation = 1,
    smFranchise = 2,
    smEcoContribution = 4,
    smRetenueGarantie = 8,
    smExoneration = 16,
    // A cash discount is granted: the mention that says there is none
    // (system code "ESCOMPTE") is left out.
    smEscompte = 32,
};
using TxSituationsMention = uint32_t;

class TxMentions {
public:
    TxMentions() = delete;

    // By group rank (OBLIGATOIRE, PARTICULIERE, EXONERATION, others), ORDRE, id.
    static QVector<TxMention> Lister();
    static TxMention Lire(int32_t id);
    static TxMention Nouvelle();
    // Checks and stores; the id is written into the mention and returned.
    static int32_t Enregistrer(TxMention& mention);
    static void Supprimer(int32_t id);
    static QString TexteMention(const TxMention& mention, const TxRenseignements& societe);
    // Rewrites the stored text of the computed mentions that no longer
    // match the company; no transaction when nothing differs.
    static void SynchroniserCalculees(const TxRenseignements& societe);
    // Whether a mention of that system code and condition is printed for
    // the situations (its Inclure apart): the one rule of the print and of
    // the e-invoice's notes.
    static bool Applicable(const QString& code, const QString& quand, TxSituationsMention situations);
    // The mentions to print, each with Texte set to its printable text.
    static QVector<TxMention> PourDocument(TxSituationsMention situations, const TxRenseignements& societe);
};

} // namespace zov
