#pragma once
// The article list "CATALOGUE.ARTICLES" (parts, tyres, fluids, sundries and
// texts), the labour and flat-rate lists "CATALOGUE.MO" and
// "CATALOGUE.FORFAITS" built on it, and the two article choosers (one
// article, several) over the record selector under "CHOIX.ARTICLES".
#include "data/catalogue/ListeArticles.h"
#include "data/lists/Modele.h"
#include "ui/lists/Fichier.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace zov {

class TxMenuActif;

class TxVueArticles : public TxVueFichier {
    Q_OBJECT
public:
    explicit TxVueArticles(QWidget* parent = nullptr);
    void Activer() override;

    bool Simple() const { return FSimple; }
    virtual bool AvecMouvements() { return FNature.isEmpty(); }
    virtual QStringList Natures() { return FNature.isEmpty() ? TxListeArticles::NaturesPieces() : QStringList{FNature}; }

    // Declares the columns on a list source (the complete form unless simple).
    static void DeclarerColonnes(TxSourceListe& source, bool simple);
    // Sort on CODE, inactive rows faded, a zero selling price in red.
    static void ReglesStandard(TxSourceListe& source, TxListeReglesCouleur& regles);
    // The chooser's source: the complete columns, the light ones, the filter.
    static void PreparerSourceChoix(TxSourceListe& source, const QString& colonne, const QString& filtre);

protected:
    // A list of one nature (labour, flat rates): the caller sets its title.
    TxVueArticles(QWidget* parent, const QString& nature);

    QString SqlListe() override;
    QString SqlCles() override;
    QStringList ColonnesLegeres() override;
    QString ChampCle() override { return QStringLiteral("ID_ARTICLE"); }
    QString CleFiche() override { return QStringLiteral("CATALOGUE.ARTICLES.FICHE"); }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    bool RechargerAChaqueActivation() override { return false; }
    QString NomSingulier() override;
    QString NomPluriel() override;
    bool Feminin() override;
    bool ExecuterAction(const QString& cle) override;
    bool SupprimerCle(const QString& cle) override;
    void AjouterBoutonsApresOuvrir() override;
    void AjouterBoutonsActions() override;

    const QString& Nature() const { return FNature; }

private:
    void Initialiser();

    QString FNature; // empty for the parts list
    bool FSimple = false;
    TxMenuActif* FMenuActif = nullptr;
};

// Labour ("MO") and flat rates ("FORFAIT"): the workshop column shown, no
// "Mouvements", "Nouveau" opening a new article of the list's nature.
class TxVueArticlesDeNature : public TxVueArticles {
    Q_OBJECT
public:
    TxVueArticlesDeNature(QWidget* parent, const QString& nature) : TxVueArticles(parent, nature) {}

protected:
    bool ExecuterAction(const QString& cle) override;
};

class TxVueMainOeuvre : public TxVueArticlesDeNature {
    Q_OBJECT
public:
    explicit TxVueMainOeuvre(QWidget* parent = nullptr);
};

class TxVueForfaits : public TxVueArticlesDeNature {
    Q_OBJECT
public:
    explicit TxVueForfaits(QWidget* parent = nullptr);
};

// The stock movements list filtered on the article; nothing for an unknown one.
void OuvrirMouvementsArticle(int32_t idArticle, bool devant);

// One article: true with its id when a row with a positive id was chosen.
bool xChoisirArticle(int32_t& id, const QString& texte = {}, const QString& condition = {}, const QString& titre = {});
// Several articles, in the list's order.
bool xChoisirArticles(QVector<int32_t>& ids, const QString& texte = {}, const QString& condition = {},
                      const QString& titre = {}, bool parLibelle = false);

} // namespace zov
