#include "screens/24-banking/PageBanque.h"

#include "core/Langue.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Fiche.h"

#include <QScrollArea>

namespace zov {

QWidget* AjouterPageBanque(TxVueFiche* fiche, int largeur, int hauteur)
{
    auto* page = new QScrollArea;
    page->setFrameShape(QFrame::NoFrame);
    page->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* contenu = new QWidget;
    contenu->setAutoFillBackground(true);
    QPalette pal = contenu->palette();
    pal.setColor(QPalette::Window, VersQColor(Couleurs().Fond));
    contenu->setPalette(pal);
    page->setWidget(contenu);
    page->setWidgetResizable(true);
    const int ppp = PixelsParPouce(fiche);
    contenu->setMinimumSize(Echelle(largeur, ppp), Echelle(hauteur, ppp));
    fiche->Sections()->Ajouter(QStringLiteral("GENERAL"), Traduire("Général"), page, 0xE825);
    return contenu;
}

TZov_Champ* ChampPlace(QWidget* page, const char* nom, const QString& titre, int x, int y, int largeur, int longueur,
                       bool majuscules)
{
    auto* c = xPlacer(new TZov_Champ, page, x, y, largeur, 72);
    c->setObjectName(QString::fromLatin1(nom));
    c->SetTitre(titre);
    c->SetLongueurMax(longueur);
    c->SetMajuscules(majuscules);
    return c;
}

TZov_Case* CasePlacee(QWidget* page, const char* nom, const QString& libelle, int x, int y, int largeur)
{
    auto* c = xPlacer(new TZov_Case, page, x, y, largeur, 24);
    c->setObjectName(QString::fromLatin1(nom));
    c->SetLibelle(libelle);
    return c;
}

TxCodeLibelle Element(const QString& code, const QString& libelle)
{
    TxCodeLibelle e;
    e.Code = code;
    e.Libelle = libelle;
    return e;
}

void GriserInactives(TxListeReglesCouleur& regles)
{
    auto inactif = std::make_unique<TxRegleCouleur>();
    inactif->Colonne = QStringLiteral("ACTIF");
    inactif->Operateur = orEgal;
    inactif->Valeur = Traduire("Non");
    inactif->Texte = int32_t(Couleurs().TexteFaible);
    inactif->Cible = crLigne;
    regles.push_back(std::move(inactif));
}

} // namespace zov
