#pragma once
// What the master-data steps share: a builder that writes many rows of one
// statement by batches, and the small rules by which an old record's
// leftover columns become its note, and an old civility, country or family
// becomes the dossier's.
#include "migration/Contexte.h"

#include <QMap>
#include <QPair>
#include <QVariant>

#include <memory>

namespace zov {

class TxRequete;
struct TxFicheTiers;
struct TxAdresseTiers;

// The kind a builder's parameter is declared with.
enum TxTypeParam : uint8_t {
    tpEntier,      // 32 bits
    tpPetitEntier, // 16 bits
    tpGrandEntier, // 64 bits
    tpTexte,
    tpMontant,
    tpReel,
    tpBooleen,
    tpMemo,
    tpDate,
    tpDateHeure,
};

// Rows of one statement written by batches of 2000: the values of each row
// are kept until the batch is full or Poser is called, then the one prepared
// statement runs once per kept row, in order. Parameter I is ":pI" when the
// statement names it so, else its I-th marker. A builder freed with rows
// kept writes none of them; an error of the target propagates.
class TxInsertion {
public:
    static constexpr int TailleLot = 2000;

    TxInsertion(const QString& sql, const QVector<TxTypeParam>& types);
    ~TxInsertion();
    TxInsertion(const TxInsertion&) = delete;
    TxInsertion& operator=(const TxInsertion&) = delete;

    // The first longueur characters; an empty text is NULL.
    void Chaine(int i, const QString& v, int longueur);
    // NULL for 0 when asked; else the declared width. A value outside it is
    // an EMigration, never a wrapped number.
    void Entier(int i, int64_t v, bool nulSiZero = false);
    void Reel(int i, double v);
    void Montant(int i, Monnaie v);
    void Booleen(int i, bool v);
    // 0 or less is NULL; a date parameter receives the day alone.
    void DateH(int i, DateHeure v);
    // An empty text is NULL.
    void Memo(int i, const QString& v);
    void Rien(int i);

    // Closes the current row; the 2000th row written runs the batch.
    void Suivante();
    // Runs the kept rows; nothing when there are none.
    void Poser();

    int EnAttente() const { return FN; }
    int NbParametres() const { return int(FTypes.size()); }

    // A builder whose rows this one's refer to: its kept rows are written
    // first, so that a foreign key never meets a parent still waiting.
    TxInsertion* Avant = nullptr;

private:
    QVariant& Valeur(int i);

    std::unique_ptr<TxRequete> FQ;
    QVector<TxTypeParam> FTypes;
    QStringList FNoms; // ":pI" by parameter, empty for a marker taken by its rank
    QVector<QVariant> FValeurs; // TailleLot rows of FTypes.size() values
    int FN = 0;
};

// The documents' name of the same builder.
using TxIns = TxInsertion;

// Names of old columns, as the source spells them (UTF-8).
QStringList NomsColonnes(std::initializer_list<const char*> noms);
// S equal to one of the list, ignoring the case of a to z.
bool DansListe(const QString& s, const QStringList& liste);

// The note text of the current row's columns that the step does not map:
// CR LF, label, " : " and the display text for each, in the table's order.
QString ColonnesRestantes(const TxLecteur& lecteur, const QStringList& utilisees, const QVector<QPair<QString, QString>>& libelles,
                          const QMap<QString, QString>& constantes, const QStringList& ignorees);
// The record's note: the old memo, then under one heading the leftovers.
QString NoteReprise(const QString& memo, const QString& restantes);
// The table's columns that hold one value on every row, said once.
void NoterConstantes(TxContexte& contexte, const QString& table, const QMap<QString, QString>& constantes);

// The card's first address, made (new, principal for billing and delivery)
// when it has none.
TxAdresseTiers& PremiereAdresse(TxFicheTiers& tiers);
// Trimmed, lower-cased, the first letter upper-cased when it is a to z.
QString xCapitaliser(const QString& s);
// Lower-cases A to Z only.
QString xMinuscules(const QString& s);
// "FR" for an empty country; else the old country's ISO code, or empty.
QString CodePays(TxContexte& contexte, const QString& ancien);
// True when the civility is empty or recognised (code then set, and made in
// the dossier when it lacks it); false keeps the old text for the name.
// A caller of many rows passes the codes known to be in the dossier, which
// it keeps from one call to the next: they are not looked up again.
bool CodeCivilite(TxContexte& contexte, const QString& ancienne, QString& code, QSet<QString>* connus = nullptr);
// "PARTICULIER", "ADMINISTRATION" or "ENTREPRISE".
QString StatutClient(const QString& famille, const QString& civilite);

} // namespace zov
