/*
 * Fills the Traitements menu from the dossier's entries and runs the one chosen.
 * ChargerTraitements turns the stored entries into navigation nodes, and ExecuterTraitement later
 * reads a node's Sorte to print, open a screen, start a program or open an address or document.
 * Printing and opening screens go through hooks (SurImprimer, SurOuvrirEcran), and nothing happens
 * while these are not set. Variables are substituted at the moment of running, in programs,
 * addresses and documents, but not in print or screen targets.
 */
#include "ui/shell/Traitements.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/MenuTraitements.h"
#include "core/Session.h"
#include "core/Types.h"
#include "platform/rtl/Processus.h"
#include "platform/rtl/Signaux.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Registre.h"

#include <QDesktopServices>
#include <QLocale>
#include <QProcess>

#include <exception>

namespace zov {

// All or nothing: a read that fails halfway drops the entries already gathered. DefinirTraitements
// is called in both cases.
void ChargerTraitements()
{
    QVector<TxEntreeNav> entrees;
    try {
        for (const TxTraitementMenu& t : TxMenuTraitements::Lister(true))
            entrees.append({t.CleNav(), t.Libelle, t.Sorte, t.Cible, t.Arguments, t.MotsCles, t.EstSeparateur()});
    } catch (const std::exception&) {
        // A dossier without the table (or any failed read): an empty menu.
        entrees.clear();
    }
    Navigation().DefinirTraitements(entrees);
}

// Lists the screens directly under each section as "Section ▸ Screen", with the screen's key as
// code. TRAIT is left out, in line with OuvrirEcran, which refuses it; so are ADMIN and sections
// nested in a section.
QVector<TxCodeLibelle> EcransPourTraitements()
{
    QVector<TxCodeLibelle> ecrans;
    const TxNoeudNav* racine = Navigation().Racine();
    if (!racine)
        return ecrans;
    for (const auto& r : racine->Enfants()) {
        if (r->EstSeparateur || r->Cle.isEmpty() || !r->EstRubrique()
            || r->Cle.compare(QLatin1String("TRAIT"), Qt::CaseInsensitive) == 0
            || r->Cle.compare(QLatin1String("ADMIN"), Qt::CaseInsensitive) == 0)
            continue;
        for (const auto& e : r->Enfants()) {
            if (e->EstSeparateur || e->Cle.isEmpty() || e->EstRubrique())
                continue;
            TxCodeLibelle c;
            c.Code = e->Cle;
            c.Libelle = r->Texte() + QStringLiteral(" ▸ ") + e->Texte();
            ecrans << c;
        }
    }
    return ecrans;
}

// Accepts null. An ordinary navigation node is told apart by its blank Sorte.
bool EstTraitement(const TxNoeudNav* noeud) { return noeud && !Rogner(noeud->Sorte).isEmpty(); }

// Without the hook the result is empty, which Imprimer reports as a script that no longer exists.
QString FichierTraitementLibre(int numero) { return SurFichierTraitementLibre ? SurFichierTraitementLibre(numero) : QString(); }

void PreparerProgramme(const QString& cible, const QString& arguments, QString& programme, QStringList& argv)
{
    const TxVariablesTraitement v = TxMenuTraitements::Variables();
    programme = TxMenuTraitements::Substituer(Rogner(cible), v);
    argv.clear();
    // The line is split before the variables are replaced, so a value with a space, such as
    // "DUPONT Jean", stays one argument. The program's path is not split at all.
    for (const QString& a : QProcess::splitCommand(Rogner(arguments)))
        argv << TxMenuTraitements::Substituer(a, v);
}

// An ADRESSE may be typed loosely: fromUserInput adds the scheme to a bare host name.
QUrl AdresseDeCible(const QString& sorte, const QString& cible)
{
    if (sorte == QLatin1String("ADRESSE"))
        return QUrl::fromUserInput(cible);
    // A document: a path, unless it is written as an address already.
    const QUrl url(cible, QUrl::StrictMode);
    // A scheme of one letter is a Windows drive: "C:/docs/a.pdf" parses with the scheme "c" and
    // must be opened as a file.
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(cible);
}

namespace {

void Imprimer(const TxNoeudNav* noeud, QWidget* proprietaire)
{
    if (!SurImprimer)
        return;
    const QString cible = Rogner(noeud->Cible);
    bool nombre = false;
    const int numero = cible.toInt(&nombre);
    const QString modele = FichierTraitementLibre(nombre ? numero : 0);
    if (modele.isEmpty()) {
        Alerter(Format(Traduire(QStringLiteral("Le script d'impression n° %s des éditions personnalisées n'existe plus dans ce "
                                               "dossier : choisissez-en un autre dans Paramètres ▸ Menu Traitements.")),
                       {cible}));
        return;
    }
    TxDemandeImpression d;
    d.TypeEdition = QStringLiteral("TRAIT_LIBRE");
    d.LibelleType = Traduire(QStringLiteral("Éditions personnalisées"));
    d.Titre = noeud->Texte();
    d.Proprietaire = proprietaire;
    d.Modele = modele;
    SurImprimer(d);
}

void OuvrirEcran(const QString& cible)
{
    // Upper case serves the comparison only; the hook gets the target as written. "TRAIT.5" is
    // refused, while a key like "TRAITER" passes because the prefix includes the dot.
    const QString k = QLocale().toUpper(Rogner(cible));
    // No entry opens the menu itself or another entry.
    if (k.isEmpty() || k == QLatin1String("TRAIT") || k.startsWith(QLatin1String("TRAIT.")))
        return;
    if (SurOuvrirEcran)
        SurOuvrirEcran(Rogner(cible));
}

} // namespace

// Kinds are compared without regard to case. One that matches none of the tests is opened as a
// document, through AdresseDeCible.
void ExecuterTraitement(const TxNoeudNav* noeud, QWidget* proprietaire)
{
    if (!EstTraitement(noeud))
        return;
    const QString sorte = QLocale().toUpper(Rogner(noeud->Sorte));
    if (sorte == QLatin1String("SEPARATEUR"))
        return;
    if (sorte == QLatin1String("EDITION")) {
        Imprimer(noeud, proprietaire);
        return;
    }
    if (sorte == QLatin1String("ECRAN")) {
        OuvrirEcran(noeud->Cible);
        return;
    }
    if (sorte == QLatin1String("PROGRAMME")) {
        QString programme;
        QStringList argv;
        PreparerProgramme(noeud->Cible, noeud->Arguments, programme, argv);
        if (programme.isEmpty())
            return;
        if (!LancerDetache(programme, argv))
            AfficherErreur(Format(Traduire(QStringLiteral("Le programme « %s » n'a pas pu être lancé.")), {programme}));
        return;
    }
    const QString cible = TxMenuTraitements::Substituer(Rogner(noeud->Cible), TxMenuTraitements::Variables());
    if (cible.isEmpty())
        return;
    const QUrl url = AdresseDeCible(sorte, cible);
    // A named object, so it lasts until the function returns and covers the opening below; a
    // temporary would end on this line.
    const TxSignauxDeFinDebloques pourLeNavigateur; // the browser ends with the session
    // An invalid address is not passed on. When SurOuvrirAdresse is set it replaces the system's
    // own opening, and its result decides whether the error is shown.
    const bool ouvert = url.isValid() && (SurOuvrirAdresse ? SurOuvrirAdresse(url) : QDesktopServices::openUrl(url));
    if (!ouvert)
        AfficherErreur(Format(Traduire(QStringLiteral("« %s » n'a pas pu être ouvert.")), {cible}));
}

void OuvrirTraitementsVide()
{
    // Only a user who may see the settings screen is offered to open it; the others are just
    // informed. The same key names the right and the screen.
    if (Session().A(TxMenuTraitements::CleDroit, dVoir)) {
        if (Confirmer(TraduirePhrase(QStringLiteral("Le menu Traitements est vide. Ses entrées se définissent dans Paramètres ▸ Menu "
                                              "Traitements : un script d'impression, un programme, un écran du logiciel, une "
                                              "adresse, un document. L'ouvrir maintenant ?")), {}, TxGenreBouton::gbPrimaire)
            && SurOuvrirEcran)
            SurOuvrirEcran(TxMenuTraitements::CleDroit);
        return;
    }
    Informer(TraduirePhrase(QStringLiteral("Le menu Traitements est vide : un administrateur le remplit dans Paramètres ▸ Menu "
                                     "Traitements.")));
}

} // namespace zov
