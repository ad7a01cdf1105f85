/*
 * Lists and edits the towns a dossier adds to the delivered ones. The list view reads VILLES with
 * its own SQL, while the form loads, checks, saves and deletes through TxVilles. In the form, FV
 * holds the record as last loaded or saved: Charger fills it and the controls from it, Valider
 * tests what the controls hold, and Ecrire builds the new record and puts it back in FV. The
 * titles read FV and so change after a load or a save, not during typing.
 */
#include "ui/forms/Villes.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/lists/Source.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/Tiers.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Sections.h"

#include <QScrollArea>

namespace zov {

namespace {

// "#,##0": thousands grouped by a no-break space.
QString EnMilliers(int n)
{
    // Widened to 64 bits before the sign is changed, because negating the lowest int would
    // overflow.
    QString s = QString::number(n < 0 ? -qint64(n) : qint64(n));
    // Going from right to left keeps the positions still to come valid: 1234567 gets a space at 4,
    // then at 1, giving 1 234 567. Stopping above 0 leaves 123 without a leading space.
    for (int i = int(s.size()) - 3; i > 0; i -= 3)
        s.insert(i, QChar(0x00A0));
    // The sign goes on after the grouping; counted as a character, it would turn -123456 into "-
    // 123 456".
    return n < 0 ? u'-' + s : s;
}

} // namespace

// ----- List ------------------------------------------------------------------

TxVueVilles::TxVueVilles(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(Traduire("Villes personnalisées"));
    FEtiInfo = new TZov_Etiquette(this);
    FEtiInfo->SetRole(TxRoleTexte::rtFaible);
    FEtiInfo->SetMultiligne(true);
    if (TxVilles::Disponible())
        FEtiInfo->SetTexte(Format(
            Traduire("Cette liste ne porte que les villes personnalisées de ce dossier. Le logiciel livre %s villes avec "
                     "leur code postal : elles se proposent d'elles-mêmes à la saisie et ne figurent pas dans cette liste. "
                     "Toute autre ville s'ajoute ici (une commune qui n'y est pas, un CEDEX, une ville d'un autre pays) et "
                     "se proposera de même."),
            {EnMilliers(TxVilles::Nombre())}));
    else
        FEtiInfo->SetTexte(Traduire("Cette liste ne porte que les villes personnalisées de ce dossier : elles se proposent "
                                    "à la saisie du code postal et de la ville."));
    // Comes after FEtiInfo is created, since PlacerEntete uses the label without a null test.
    Construire();
}

QString TxVueVilles::SqlListe()
{
    // The LEFT JOIN keeps a town whose country code has no row in PAYS; its NOM_PAYS is then null.
    // The column names and the alias must match the keys given in DefinirColonnes.
    return QStringLiteral("SELECT V.ID_VILLE, V.CODE_POSTAL, V.VILLE, V.PAYS, P.NOM AS NOM_PAYS  FROM VILLES V  "
                          "LEFT JOIN PAYS P ON P.CODE = V.PAYS");
}

QString TxVueVilles::NomSingulier() { return Traduire("ville"); }
QString TxVueVilles::NomPluriel() { return Traduire("villes"); }

void TxVueVilles::DefinirColonnes()
{
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("CODE_POSTAL"), Traduire("Code postal"), tcTexte, 110, true, true);
    AjouterColonne(QStringLiteral("VILLE"), Traduire("Ville"), tcTexte, 320, true, true);
    AjouterColonne(QStringLiteral("PAYS"), Traduire("Pays"), tcTexte, 70, true, true);
    AjouterColonne(QStringLiteral("NOM_PAYS"), Traduire("Nom du pays"), tcTexte, 240);
}

void TxVueVilles::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    // Set after the inherited layout, so that the sort by town is the one that stays.
    Source()->DefinirTri({{QStringLiteral("VILLE"), stCroissant}});
}

bool TxVueVilles::SupprimerCle(const QString& cle)
{
    bool ok = false;
    const int id = cle.toInt(&ok);
    // A key that is not an integer is passed on as 0, the value Charger treats as no stored town.
    TxVilles::SupprimerVille(ok ? id : 0);
    return true;
}

void TxVueVilles::PlacerEntete(const QRect& r) { FEtiInfo->setGeometry(r); }

// ----- Form ------------------------------------------------------------------

TxVueFicheVille::TxVueFicheVille(QWidget* parent) : TxVueFiche(parent)
{
    SetTitre(Traduire("Fiche ville"));
    FPageGeneral = new QScrollArea;
    FPageGeneral->setFocusPolicy(Qt::NoFocus); // no stop of its own: Tab goes field to field
    FPageGeneral->setFrameShape(QFrame::NoFrame);
    FPageGeneral->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* contenu = new QWidget;
    // A plain child widget paints no background of its own; with this on, it is filled with the
    // palette's Window colour set below.
    contenu->setAutoFillBackground(true);
    QPalette pal = contenu->palette();
    pal.setColor(QPalette::Window, VersQColor(Couleurs().Fond));
    contenu->setPalette(pal);
    // The scroll area takes ownership of the content here. Being resizable, the content follows
    // the viewport but not below the minimum size set further down.
    FPageGeneral->setWidget(contenu);
    FPageGeneral->setWidgetResizable(true);

    FChCodePostal = xPlacer(new TZov_Champ, contenu, 20, 16, 140, 72);
    FChCodePostal->SetTitre(Traduire("Code postal"));
    FChCodePostal->SetLongueurMax(10);
    FChCodePostal->SetMajuscules(true);
    FChVille = xPlacer(new TZov_Champ, contenu, 180, 16, 500, 72);
    FChVille->SetTitre(Traduire("Ville"));
    FChVille->SetObligatoire(true);
    FChVille->SetLongueurMax(60);
    FChVille->SetMajuscules(true);
    FLsPays = xPlacer(new TZov_ListeDeroulante, contenu, 20, 94, 320, 72);
    FLsPays->SetTitre(Traduire("Pays"));
    FLsPays->SetObligatoire(true);
    FLsPays->SetAvecVide(false);
    FEtiInfo = xPlacer(new TZov_Etiquette, contenu, 20, 176, 660, 56);
    FEtiInfo->SetMultiligne(true);
    FEtiInfo->SetRole(TxRoleTexte::rtFaible);
    contenu->setMinimumSize(Echelle(700), Echelle(240));

    Sections()->Ajouter(QStringLiteral("GENERAL"), Traduire("Général"), FPageGeneral, GlyphePersonnes);
    DefinirTailleNaturelle(700, 346);
    SurveillerControles(this);
}

void TxVueFicheVille::Charger(const QString& cle)
{
    // The countries are loaded before ChoisirCode below, which needs the entries to select from.
    FLsPays->Definir(TxReferences::Pays());
    bool ok = false;
    int id = cle.toInt(&ok);
    if (!ok)
        id = 0;
    // An empty, non-numeric, zero or negative key opens a new town, with the company's country in
    // capitals as its starting value.
    if (id <= 0) {
        FV = TxVilleDossier();
        FV.Pays = Rogner(TxTiers::PaysSociete()).toUpper();
    } else {
        FV = TxVilles::LireVille(id);
    }
    FChCodePostal->SetTexte(FV.CodePostal);
    FChVille->SetTexte(FV.Ville);
    FLsPays->ChoisirCode(FV.Pays);
    if (TxVilles::Disponible())
        FEtiInfo->SetTexte(Format(
            Traduire("Une ville personnalisée de ce dossier. Les %s villes livrées avec le logiciel se proposent "
                     "d'elles-mêmes à la saisie et ne figurent pas dans cette liste."),
            {EnMilliers(TxVilles::Nombre())}));
    else
        FEtiInfo->SetTexte(
            Traduire("Une ville personnalisée de ce dossier : elle se propose à la saisie du code postal et de la ville."));
}

bool TxVueFicheVille::Valider()
{
    const QString cp = Rogner(FChCodePostal->Texte());
    const QString v = Rogner(FChVille->Texte());
    const QString p = FLsPays->Valeur();
    // Tested first because both lookups below take the country as an argument.
    if (p.isEmpty()) {
        FLsPays->Refuser(Traduire("Le pays est obligatoire"));
        FLsPays->Focaliser();
        return false;
    }
    // FV.Id goes with the values so that a stored town saved again is not taken for its own
    // duplicate.
    if (TxVilles::Doublon(p, cp, v, FV.Id)) {
        FChVille->Refuser(Traduire("Cette ville est déjà dans la liste"));
        FChVille->Focaliser();
        return false;
    }
    if (TxVilles::DansFichier(cp, v, p)) {
        FChVille->Refuser(Traduire("Déjà livrée avec le logiciel"));
        FChVille->Focaliser();
        return false;
    }
    return true;
}

QString TxVueFicheVille::Ecrire()
{
    // Works on a copy: if the save throws, FV still holds the previous record.
    TxVilleDossier v = FV;
    v.CodePostal = Rogner(FChCodePostal->Texte());
    v.Ville = Rogner(FChVille->Texte());
    v.Pays = FLsPays->Valeur();
    TxVilles::EnregistrerVille(v);
    FV = v;
    // Shows the values as kept in FV, which can differ from the typed text, for instance by outer
    // spaces.
    ExecuterEnChargement([&] {
        FChCodePostal->SetTexte(FV.CodePostal);
        FChVille->SetTexte(FV.Ville);
    });
    return QString::number(FV.Id);
}

bool TxVueFicheVille::SupprimerFiche()
{
    TxVilles::SupprimerVille(FV.Id);
    return true;
}

QString TxVueFicheVille::TitreFiche()
{
    // The trimming matters when there is no postal code: the two separating spaces would otherwise
    // lead the title.
    return FV.Existant() ? Rogner(FV.CodePostal + QStringLiteral("  ") + FV.Ville) : Traduire("Nouvelle ville");
}

QString TxVueFicheVille::TitreOnglet()
{
    return FV.Existant() ? Rogner(FV.CodePostal + u' ' + FV.Ville) : Traduire("Nouvelle ville");
}

QString TxVueFicheVille::SousTitreFiche()
{
    // Read from the control rather than from FV, so it reflects the country currently chosen. A
    // code absent from the list is shown as it is.
    const QString code = FLsPays->Valeur();
    const int i = FLsPays->IndexDuCode(code);
    return i >= 0 ? FLsPays->Element(i).Libelle : code;
}

TxObjet TxVueFicheVille::Designation() { return TxObjet::La(Traduire("ville")); }

// Has to run before either screen is requested by its key.
void InstallerEcransVilles()
{
    TxRegistreVues::Enregistrer<TxVueVilles>(QStringLiteral("PARAM.VILLES"));
    TxRegistreVues::Enregistrer<TxVueFicheVille>(QStringLiteral("PARAM.VILLES.FICHE"));
}

} // namespace zov
