#pragma once
// The article SELECTs that list screens and choosers share: the common
// select items, the complete and simple forms, the nature clause, the key
// SELECT, the label column's word pre-filter, the big-catalogue test behind
// the per-row article counts of other lists, and the chooser's search (word
// index, one-letter prefix, or plain LIKE), all free of widgets.
#include <QString>
#include <QStringList>

#include <cstdint>

namespace zov {

enum class TxModeRecherche { mrAucunTexte, mrMots, mrUnCaractere, mrTexte };

// How a text typed before the chooser opened enters it.
struct TxPreparationRecherche {
    bool SansRecherche = false; // the search box is hidden
    QString TexteRecherche;     // put in the search box
    QString Colonne;            // column that receives Filtre
    QString Filtre;             // in the list filter language
};

class TxListeArticles {
public:
    TxListeArticles() = delete;

    // The natures of the parts list: PIECE, PNEU, FLUIDE, DIVERS, TEXTE.
    static QStringList NaturesPieces();
    // The 34 common output names, in order.
    static QStringList NomsCommuns();
    // The 11 descriptive names both full SELECTs add before NB_COMPOSANTES.
    static QStringList NomsDescriptifs();
    // "SELECT" and the common items, without FROM.
    static QString SelectCommun();
    // Complete form: labels, workshop, technical data, barcode and count,
    // without WHERE. Its main FROM is "  FROM ARTICLES A", found once.
    static QString Sql();
    // Simple form: ARTICLES alone, codes instead of labels.
    static QString SqlSimple();
    // " WHERE A.TYPEP IN (...)", empty for no nature.
    static QString ClauseNatures(const QStringList& natures);
    // The list's SELECT with the extra fields of articles.
    static QString SqlListe(bool simple, const QStringList& natures);
    // The lighter key SELECT and the names it holds.
    static QString SqlCles(bool simple, const QStringList& natures);
    static QStringList ColonnesLegeres(bool simple);

    // Above 50,000 articles.
    static bool EstGros(qint64 nbArticles) { return nbArticles > 50000; }
    // The count of ARTICLES, kept per connection opening.
    static bool GrosCatalogue();
    // "  (expression) AS alias" when article counts are on, else a NULL integer.
    static QString ColonneSiComptes(const QString& expression, const QString& alias);

    // The word function of the label column: a sub-select of article ids
    // when some article has index words starting with every word and a label
    // containing the text; empty otherwise.
    static QString FiltreParMots(const QString& texte);

    // ----- Chooser search
    // The text the search works on: control characters removed.
    static QString NettoyerRecherche(const QString& texte);
    // Outcome and word sub-select; analyses are kept 2000 ms per connection.
    static TxModeRecherche ModeRecherche(const QString& texte, const QString& condition, QString& sousRequete);
    static QString SqlRecherche(const QString& texte, const QString& condition);
    static QString SqlRechercheCles(const QString& texte, const QString& condition);
    // The pure builder behind both: base is a full SELECT or the key SELECT.
    static QString SqlSelonMode(TxModeRecherche mode, const QString& sousRequete, const QString& texte,
                                const QString& condition, bool cles);
    static QStringList ColonnesLegeresRecherche() { return NomsCommuns(); }
    static TxPreparationRecherche PreparerRecherche(const QString& texte, bool parLibelle, bool sansRecherche);
    // How many analyses reached the database (tests and the bench).
    static int NbAnalyses();
};

} // namespace zov
