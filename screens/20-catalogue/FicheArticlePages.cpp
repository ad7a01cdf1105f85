#include "screens/20-catalogue/FicheArticlePages.h"

#include "core/Langue.h"
#include "data/reference/ListesChoix.h"
#include "ui/forms/Blocs.h"
#include "ui/forms/Fiche.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/TexteRiche.h"
#include "ui/foundation/Theme.h"

#include <QScrollArea>

namespace zov {

// ----- Header ------------------------------------------------------------------------------

TxEnteteArticle::TxEnteteArticle(TxVueFiche* fiche) : QObject(fiche)
{
    QWidget* e = fiche->Entete();
    QPalette pal = e->palette();
    pal.setColor(QPalette::Window, VersQColor(Couleurs().Surface));
    e->setPalette(pal);
    constexpr int Haut = 12;
    fiche->DefinirHauteurEntete(zov::Echelle(Haut + 2 * HauteurChampTitre + 8, PixelsParPouce(fiche)));
    // Two rows of titled fields: four on the first; on the second the label
    // takes the room of two and more, the family and the state share the rest.
    QVector<TxColonneBloc> colonnes;
    for (int i = 0; i < 4; ++i)
        colonnes.push_back({.X = 20 + 200 * i, .Largeur = 180, .Y = Haut});
    TxBlocs b(fiche, e, colonnes, HauteurChampTitre);

    ChCode = b.TitreEnBloc(0, new TZov_Champ, "Code", Traduire("Code"));
    ChCode->SetObligatoire(true);
    ChCode->SetLongueurMax(40); // the width of ARTICLES.CODE
    ChCode->SetMajuscules(true);
    ChCodeBarre = b.TitreEnBloc(1, new TZov_Champ, "CodeBarre", Traduire("Code-barres"));
    ChCodeBarre->SetMessage(Traduire("Celui de l'unité de vente"));
    ChCodeBarre->SetLongueurMax(30);
    LsType = b.TitreEnBloc(2, new TZov_ListeDeroulante, "Type", Traduire("Type"));
    LsType->SetObligatoire(true);
    LsType->SetMessage(Traduire("Figé après la création"));
    LsType->SetAvecCode(false);
    LsType->setVisible(false); // the garage nature stands in its place
    LsNatureRivura = b.TitreEnBloc(2, new TZov_ListeDeroulante, "NatureRivura", Traduire("Nature"));
    // Left empty, the save takes the type's default nature.
    LsNatureRivura->SetAvecCode(false);
    // The option sits where the nature's message would, running on under the
    // fiscal nature, which has no message: « Un compte de vente par
    // composante » is wider than one column.
    CbOptionNature = b.PoserEnBloc(2, new TZov_Case, 16, 380, 56); // clear of the second row
    CbOptionNature->setObjectName(QStringLiteral("OptionNature"));
    CbOptionNature->setVisible(false);
    LsNature = b.TitreEnBloc(3, new TZov_ListeDeroulante, "NatureFiscale", Traduire("Nature fiscale"));
    LsNature->SetAvecCode(false);
    LsNature->Ajouter(QStringLiteral("BIEN"), Traduire("Bien"));
    LsNature->Ajouter(QStringLiteral("SERVICE"), Traduire("Service"));
    CbOptionNature->raise(); // over the fiscal nature's empty message line

    b.Descendre(HauteurChampTitre);
    b.DefinirColonne(0, 20, 420, 0);
    b.DefinirColonne(1, 460, 160, 0);
    b.DefinirColonne(2, 640, 160, 0);
    ChLibelle = b.TitreEnBloc(0, new TZov_Champ, "Libelle", Traduire("Libellé"));
    ChLibelle->SetObligatoire(true);
    ChLibelle->SetLongueurMax(120);
    LsFamille = b.TitreEnBloc(1, new TZov_ListeDeroulante, "Famille", Traduire("Famille"));
    LsEtat = b.TitreEnBloc(2, new TZov_ListeDeroulante, "Etat", Traduire("État"));
    LsEtat->SetAvecVide(true);
    LsEtat->SetAvecCode(false);
    LsEtat->SetTexteVide(TxReferences::TexteListeVide(QStringLiteral("etatsarticle")));

    CbActif = new TZov_Case;
    CbActif->setObjectName(QStringLiteral("Actif"));
    CbActif->SetLibelle(Traduire("Actif"));
    CbActif->SetCocheADroite(true);
    CbActif->resize(fiche->Echelle(80), fiche->Echelle(22));
    fiche->PoserDansBandeau(CbActif);
}

// ----- Designation -------------------------------------------------------------------------

TxPageDesignationArticle::TxPageDesignationArticle(TxVueFiche* fiche) : QObject(fiche)
{
    QWidget* d = nullptr;
    Page = PageDefilee(fiche, 800, 420, Qt::ScrollBarAlwaysOff, d);
    TxtDesignation = xPlacer(new TZov_TexteRiche, d, 20, 16, 780, 380);
    TxtDesignation->setObjectName(QStringLiteral("Designation"));
    TxtDesignation->SetTitre(Traduire("Désignation sur les documents"));
    TxtDesignation->SetMessage(
        Traduire("Vide : le libellé. Ce qui est écrit ici arrive tel quel sur la ligne du devis, "
                 "mise en forme comprise."));
}

} // namespace zov
