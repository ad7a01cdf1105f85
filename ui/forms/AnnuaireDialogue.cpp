/*
 * Searches the company directory from a dialog and returns the establishment the user picks.
 * Chercher fills FToutes with the answer, Filtrer copies into FLignes what the
 * closed-establishments box lets through, and the grid reads its cells from FLignes through Lire.
 * Valider closes the dialog only on an existing row, and xChercherEntreprise then copies that row
 * while the dialog object is still alive. Grid rows and FLignes must therefore stay in step, which
 * is why Filtrer sets both.
 */
#include "ui/forms/AnnuaireDialogue.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Fiche.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace zov {

namespace {

struct Colonne {
    const char* Cle;
    const char* Titre;
    // Width at 96 dots per inch, the unit in which LargeurDialogue compares the total with the
    // screen.
    int Largeur;
};
// The order matters: Lire chooses a cell's content by position in this table, so a column added or
// moved here must be moved there too.
const Colonne Colonnes[] = {{"RS", "Raison sociale", 220}, {"ENS", "Enseigne", 120}, {"SIRET", "SIRET", 125},
                            {"ADR", "Adresse", 210},       {"CP", "C.P.", 60},       {"VILLE", "Ville", 140},
                            {"SIEGE", "Siège", 55},        {"ETAT", "État", 60},     {"FORME", "Forme", 70}};

// Makes the dialog wide enough for the columns, at least 900, then limits it to the screen. The
// columns add up to 1060, so 1104 with the margin. On a work area of 1366 pixels at 120 dots per
// inch, the limit is 1092 less 40, and the dialog gets 1052.
int LargeurDialogue()
{
    int w = 44;
    for (const Colonne& c : Colonnes)
        w += c.Largeur;
    w = std::max(w, 900);
    const QRect zone = ZoneDeTravail(QPoint(0, 0));
    const int ppp = std::max(96, PixelsParPouce(nullptr));
    // The limit comes after the minimum, so a small screen can bring the width below 900. An
    // unknown work area, of zero width, sets no limit.
    if (zone.width() > 0)
        w = std::min(w, zone.width() * 96 / ppp - 40);
    return w;
}

TZov_Champ* Champ(QWidget* f, const char* nom, int x, int w, const QString& titre, const QString& indication, int longueur)
{
    auto* c = xPlacer(new TZov_Champ, f, x, 14, w, 0);
    c->setObjectName(QString::fromLatin1(nom));
    c->SetTitre(titre);
    c->SetIndication(indication);
    c->SetLongueurMax(longueur);
    return c;
}

// Holds the search fields: the dialog leaves Enter to them (it searches).
class TxZoneRecherche : public QWidget, public IxVeutTouche {
public:
    using QWidget::QWidget;
    bool VeutTouche(int touche) const override { return touche == Qt::Key_Return || touche == Qt::Key_Enter; }
};

} // namespace

void TxTableauAnnuaire::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The grid handles the click first, so that Valider reads the current row as the click left
    // it.
    TZov_Tableau::mouseDoubleClickEvent(e);
    if (OnActiver)
        OnActiver(this);
}

TxPiloteAnnuaire::TxPiloteAnnuaire(const QString& nom, const QString& codePostal)
{
    const int w = LargeurDialogue();
    FForm = CreerFenetreDialogue(Traduire("Annuaire des entreprises"), w, 520);
    QWidget* f = FForm;
    QWidget* zone = xPlacer(new TxZoneRecherche, f, 0, 0, 790, 90);
    FNom = Champ(zone, "Nom", 20, 360, Traduire("Nom de l'entreprise"), Traduire("Zov, par exemple"), 80);
    FNom->SetGlyphe(GlypheLoupe);
    FNom->SetTexte(nom);
    FCp = Champ(zone, "Cp", 400, 170, Traduire("Code postal ou département"), Traduire("54, ou 54360"), 5);
    const QString cp = Rogner(codePostal);
    // Only a full code or a two-digit department is carried over: 54360 and 54 fill the field,
    // while 5436 leaves it empty and the search covers the whole country.
    if (cp.size() == 5 || cp.size() == 2)
        FCp->SetTexte(cp);
    FNumero = Champ(zone, "Numero", 590, 190, Traduire("SIREN ou SIRET"), Traduire("9 ou 14 chiffres"), 14);
    TZov_Bouton* chercher = AjouterBouton(f, Traduire("Rechercher"), 800, 35, 120, TxGenreBouton::gbPrimaire);
    chercher->setObjectName(QStringLiteral("Rechercher"));
    chercher->OnClick = [this](QObject*) { Chercher(); };
    FEti = xPlacer(new TZov_Etiquette, f, 20, 92, w - 40, 36);
    FEti->setObjectName(QStringLiteral("Statut"));
    FEti->SetRole(TxRoleTexte::rtFaible);
    FEti->SetMultiligne(true);
    FEti->SetTexte(Traduire("L'annuaire des entreprises de l'État : tapez un nom ou un numéro, puis Rechercher. Rien ne part "
                            "tant que vous ne cherchez pas."));
    FTab = xPlacer(new TxTableauAnnuaire, f, 20, 134, w - 40, 320);
    FTab->setObjectName(QStringLiteral("Etablissements"));
    QVector<TxColonneTableau> colonnes;
    for (const Colonne& c : Colonnes)
        colonnes << ColonneTableau(QString::fromLatin1(c.Cle), Traduire(QString::fromUtf8(c.Titre)), c.Largeur, ceFige);
    FTab->DefinirColonnes(colonnes);
    FTab->SetLectureSeule(true);
    FTab->SetLignesLibres(false);
    FTab->SetMessageVide(Traduire("Aucune entreprise : lancez une recherche."));
    FTab->OnLireCellule = [this](QObject*, int l, int c) { return Lire(l, c); };
    FTab->OnCouleurLigne = [this](QObject*, int l, TColor& texte) {
        // Closed establishments are shown faint. The row is checked because the grid may ask for
        // one that FLignes does not hold.
        if (l >= 0 && l < FLignes.size() && !FLignes[l].Actif)
            texte = Couleurs().TexteFaible;
    };
    FTab->OnActiver = [this](QObject*) { Valider(); };
    FTab->SetNbLignes(0);
    FCbFermes = xPlacer(new TZov_Case, f, 20, 468, 360, 24);
    FCbFermes->setObjectName(QStringLiteral("Fermes"));
    FCbFermes->SetLibelle(Traduire("Voir aussi les établissements fermés"));
    FCbFermes->OnChange = [this](QObject*) { Filtrer(); };
    AjouterBouton(f, Traduire("Annuler"), w - 250, 468, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    TZov_Bouton* reprendre = AjouterBouton(f, Traduire("Reprendre"), w - 130, 468, 110, TxGenreBouton::gbPrimaire);
    reprendre->setObjectName(QStringLiteral("Reprendre"));
    // Unlike the cancel button, this one sets no modal result: Valider must be able to keep the
    // dialog open when no row is chosen.
    reprendre->OnClick = [this](QObject*) { Valider(); };
    // Enter runs the search in the search fields only.
    FForm->SetTag(0);
    for (TZov_Champ* c : {FNom, FCp, FNumero})
        c->Edit()->installEventFilter(this);
    FForm->OnMontre = [this] { FNom->Focaliser(); };
}

TxPiloteAnnuaire::~TxPiloteAnnuaire() { delete FForm; }

bool TxPiloteAnnuaire::eventFilter(QObject* objet, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            Chercher();
            // Enter is consumed here, so it starts one search and goes no further; other keys
            // follow their usual path.
            return true;
        }
    }
    return QObject::eventFilter(objet, e);
}

QString TxPiloteAnnuaire::Lire(int ligne, int colonne) const
{
    if (ligne < 0 || ligne >= FLignes.size())
        return {};
    const TxEtablissementAnnuaire& e = FLignes[ligne];
    switch (colonne) {
    case 0: return e.RaisonSociale;
    case 1: return e.Enseigne;
    case 2: return e.Siret;
    // A copy is changed, since replace works in place and the stored address must keep its line
    // breaks. Two address lines A and B show as "A, B".
    case 3: return QString(e.Adresse).replace(QStringLiteral("\r\n"), QStringLiteral(", "));
    case 4: return e.CodePostal;
    case 5: return e.Ville;
    case 6: return e.EstSiege ? Traduire("Siège") : QString();
    case 7: return e.Actif ? Traduire("Actif") : Traduire("Fermé");
    case 8: return TxAnnuaire::FormeJuridique(e.NatureJuridique);
    default: return {};
    }
}

// Runs the whole search synchronously: checks the input, asks the directory, filters the answer,
// then words the status from the result. A name or a number is required; a postal code alone is
// not enough.
void TxPiloteAnnuaire::Chercher()
{
    const QString nom = Rogner(FNom->Texte());
    const QString numero = Rogner(FNumero->Texte());
    const QString cp = Rogner(FCp->Texte());
    if (nom.isEmpty() && numero.isEmpty()) {
        FEti->SetTexte(Traduire("Tapez un nom, ou un numéro SIREN ou SIRET, puis Rechercher."));
        FNom->Focaliser();
        return;
    }
    FEti->SetTexte(Traduire("Recherche en cours…"));
    // Painted at once, because the call below holds the main thread and a normal update would show
    // only after the answer.
    FEti->repaint();
    QString q = nom;
    FToutes.clear();
    QString erreur;
    bool enErreur = false;
    try {
        FToutes = TxAnnuaire::Chercher(q, cp, numero, 25);
        QStringList mots = nom.split(u' ', Qt::SkipEmptyParts);
        // A name that finds nothing loses its last word until something comes back or one word
        // remains: three words are tried as three, then two, then one. The postal code still
        // applies. With a number typed there is no retry, as shortening the name would not help
        // find it.
        while (FToutes.isEmpty() && numero.isEmpty() && mots.size() > 1) {
            mots.removeLast();
            q = mots.join(u' ');
            FToutes = TxAnnuaire::Chercher(q, cp, QString(), 25);
        }
    } catch (const ExAnnuaire& e) {
        // A failure may come from any of the attempts; the list is emptied so that no result
        // stands beside the error message.
        FToutes.clear();
        erreur = e.Message();
        enErreur = true;
    }
    // Must come before the count below, which compares the two lists. It also empties the grid
    // after a failure or a search without result.
    Filtrer();
    QString masques;
    // Number of closed establishments left out: 12 found with 3 closed gives 9 rows and a count of
    // 3, or 0 when the box is ticked.
    const int n = int(FToutes.size() - FLignes.size());
    if (n > 0)
        masques = Format(TraduirePluriel(QStringLiteral(" (%d établissement fermé masqué)"),
                                         QStringLiteral(" (%d établissements fermés masqués)"), n),
                         {n});
    // The order of the cases matters. After an error the list is empty too, so the error comes
    // first; and a retry that found nothing has also changed q, so the empty case comes before the
    // shortened name.
    if (enErreur)
        FEti->SetTexte(erreur);
    else if (FToutes.isEmpty())
        FEti->SetTexte(Traduire("Aucune entreprise ne correspond. Essayez un nom plus court, ou sans le code postal."));
    else if (q != nom)
        FEti->SetTexte(Format(Traduire("Rien pour « %s » : l'annuaire ne connaît que des mots entiers. Voici « %s », %d "
                                       "établissements%s."),
                              {nom, q, int(FLignes.size()), masques}));
    else if (FLignes.size() == 1)
        FEti->SetTexte(Traduire("Un établissement trouvé : Reprendre le met dans la fiche.") + masques);
    else
        FEti->SetTexte(Format(Traduire("%d établissements trouvés, le siège de chaque entreprise en premier. Choisissez le "
                                       "vôtre, puis Reprendre.%s"),
                              {int(FLignes.size()), masques}));
}

// Works from the last answer kept in FToutes, so ticking or clearing the box changes the rows
// without asking the directory again.
void TxPiloteAnnuaire::Filtrer()
{
    FLignes.clear();
    for (const TxEtablissementAnnuaire& e : FToutes)
        if (e.Actif || FCbFermes->Coche())
            FLignes.push_back(e);
    FTab->SetNbLignes(int(FLignes.size()));
    FTab->update();
}

void TxPiloteAnnuaire::Valider()
{
    const int l = FTab->LigneCourante();
    // The button and the double-click both end here. Without a valid row the dialog stays open and
    // the status asks for a choice.
    if (l >= 0 && l < FLignes.size())
        FForm->done(mrOk);
    else
        FEti->SetTexte(Traduire("Choisissez une ligne de la grille."));
}

bool xChercherEntreprise(const QString& nom, const QString& codePostal, TxEtablissementAnnuaire& etablissement)
{
    // Emptied before the dialog opens, so a cancel leaves an empty record and not the caller's
    // previous one.
    etablissement.Vider();
    TxPiloteAnnuaire pilote(nom, codePostal);
    if (MontrerModal(pilote.Fenetre()) != mrOk)
        return false;
    const int l = pilote.Tableau()->LigneCourante();
    if (l < 0 || l >= pilote.Lignes().size())
        return false;
    // The row indexes the filtered list, as shown in the grid, not the full answer. It is copied
    // out because the lists go away with pilote on return.
    etablissement = pilote.Lignes()[l];
    return true;
}

} // namespace zov
