/*
 * Lists the backups that carry a dossier's code, lets the person choose one in a modal dialog and
 * puts it in the place of the dossier's database. The order of the steps matters: the refusal test
 * comes before any listing, the choice before anything is touched, and the program's own
 * connection is closed just before the restore. The restore runs as a task under a progress window
 * and hands back the path of the old file through a shared string.
 */
#include "ui/shell/RestaurationConnexion.h"
#include "core/Connexion.h"
#include "core/Echecs.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Theme.h"

#include <QFileInfo>

#include <memory>

namespace zov {

QVector<TxSauvegardeInfo> SauvegardesDuDossier(const TxDossier& dossier)
{
    QVector<TxSauvegardeInfo> r;
    // The order of Lister is kept as it comes. The dialog relies on it: it selects the first entry
    // and announces it as the most recent.
    for (const TxSauvegardeInfo& s : TxSauvegardes::Lister())
        if (s.CodeDossier.compare(Rogner(dossier.Code), Qt::CaseInsensitive) == 0)
            r << s;
    return r;
}

QString LibelleSauvegarde(const TxSauvegardeInfo& s)
{
    const QDateTime quand = s.Horodate.VersDateHeure();
    return Format(Traduire("%s à %s"), {quand.toString(QStringLiteral("dd/MM/yyyy")), quand.toString(QStringLiteral("HH:mm"))})
        + QStringLiteral("  ·  ") + s.TailleLisible() + QStringLiteral("  ·  ")
        + (s.Empreinte ? Traduire("empreinte présente, vérifiée avant la restauration")
                       : Traduire("sans empreinte : relue entière avant la restauration"));
}

namespace {

// The backup chosen, or none when the person gave up.
bool ChoisirSauvegarde(const TxDossier& dossier, const QVector<TxSauvegardeInfo>& sauvegardes, TxSauvegardeInfo& choisie)
{
    // Positions and widths in this dialog are counted at 96 dots per inch, and Echelle turns them
    // into pixels where a widget is placed directly.
    constexpr int Largeur = 620, Marge = 20;
    std::unique_ptr<TxFenetreDialogue> f(
        CreerFenetreDialogue(Format(Traduire("Restaurer le dossier %s"), {dossier.Code}), Largeur, 300));
    f->setObjectName(QStringLiteral("DialogueRestaurationConnexion"));
    const int ppp = PixelsParPouce(f.get());
    TZov_Etiquette* texte = AjouterEtiquette(
        f.get(),
        Format(Traduire("La base du dossier %s est remplacée par la sauvegarde choisie, telle qu'elle était ce jour-là : ce qui "
                        "a été saisi depuis n'y est pas. Le fichier actuel reste à côté, sous un nom daté, et rien n'est "
                        "supprimé."),
               {dossier.Code}),
        Marge, 16, Largeur - 2 * Marge, TxRoleTexte::rtCorps);
    // The label's height is in pixels, so it is brought back to 96 dpi before being added. At 144
    // dpi a label 90 pixels high counts for 60, and y becomes 16 + 60 + 14 = 90.
    int y = 16 + texte->height() * 96 / std::max(1, ppp) + 14;
    auto* liste = new TZov_ListeDeroulante(f.get());
    liste->setObjectName(QStringLiteral("ListeSauvegardes"));
    liste->SetTitre(Traduire("Sauvegarde"));
    liste->SetAvecCode(false);
    liste->SetAvecVide(false);
    // The file is the value of each entry, which lets the choice be matched back to its backup
    // after the dialog closes.
    for (const TxSauvegardeInfo& s : sauvegardes)
        liste->Ajouter(s.Fichier, LibelleSauvegarde(s));
    // The caller has already refused an empty list, so there is an entry 0 to select.
    liste->SetIndexElement(0);
    liste->SetMessage(Format(TraduirePluriel(QStringLiteral("%d sauvegarde de ce dossier, la plus récente en premier"),
                                             QStringLiteral("%d sauvegardes de ce dossier, la plus récente en premier"),
                                             int(sauvegardes.size())),
                             {int(sauvegardes.size())}));
    const int hc = TZov_ChampBase::HauteurStandard(ppp) * 96 / std::max(1, ppp);
    liste->setGeometry(Echelle(Marge, ppp), Echelle(y, ppp), Echelle(Largeur - 2 * Marge, ppp), Echelle(hc, ppp));
    y += hc + 18;
    // Placed from the right edge: Annuler runs from 350 to 460, a gap of 10 follows, and Restaurer
    // runs from 470 to 600, which leaves the margin of 20.
    TZov_Bouton* annuler = AjouterBouton(f.get(), Traduire("Annuler"), Largeur - Marge - 110 - 10 - 130, y, 110,
                                         TxGenreBouton::gbSecondaire);
    annuler->SetModalResult(mrCancel);
    TZov_Bouton* restaurer = AjouterBouton(f.get(), Traduire("Restaurer"), Largeur - Marge - 130, y, 130, TxGenreBouton::gbPrimaire);
    restaurer->SetModalResult(mrOk);
    // The height follows from where the buttons ended up, and replaces the 300 given at creation.
    f->setFixedSize(Echelle(Largeur, ppp), Echelle(y + Mesures().HauteurBouton + 16, ppp));
    f->SetTag(mrOk);
    f->OnMontre = [liste] { liste->Focaliser(); };
    if (MontrerModal(f.get()) != mrOk)
        return false;
    // The list belongs to the dialog, which is still alive here because f is released only on
    // return.
    const QString fichier = liste->Valeur();
    for (const TxSauvegardeInfo& s : sauvegardes)
        if (s.Fichier == fichier) {
            choisie = s;
            return true;
        }
    return false;
}

} // namespace

bool xRestaurerDepuisConnexion(const TxDossier& dossier, QString& message)
{
    message.clear();
    QString raison;
    if (!TxSauvegardes::PeutRemplacer(dossier, raison)) {
        message = raison;
        return false;
    }
    const QVector<TxSauvegardeInfo> sauvegardes = SauvegardesDuDossier(dossier);
    if (sauvegardes.isEmpty()) {
        message = Format(Traduire("Aucune sauvegarde du dossier %s dans %s : copiez-y la dernière (un fichier %s_….fbk et son "
                                  ".sha256), puis recommencez, ou faites vérifier le dossier."),
                         {dossier.Code, TxSauvegardes::Repertoire(), dossier.Code});
        return false;
    }
    TxSauvegardeInfo choisie;
    if (!ChoisirSauvegarde(dossier, sauvegardes, choisie))
        return false;
    // The program's own connection lets go of the file first.
    Connexion().Fermer();
    // Shared with the task, which writes the path of the old file into it; it is read only once
    // ExecuterAvecSuivi has returned.
    auto cote = std::make_shared<QString>();
    QString journal, erreur;
    const QString fichier = choisie.Fichier;
    const bool ok = ExecuterAvecSuivi(
        Format(Traduire("Restauration du dossier %s"), {dossier.Code}),
        Traduire("Zov Rorade relit la sauvegarde, la restaure à part, vérifie qu'elle s'ouvre, puis la met à la place de la "
                 "base du dossier. Laissez le logiciel ouvert."),
        [dossier, fichier, cote](const TxDireAvancement& ligne, const TxDireAvancement& etape) {
            *cote = TxSauvegardes::RemplacerParSauvegarde(fichier, dossier, [&](const QString& l) {
                // The same text goes to both callbacks, as the current step and as a line.
                etape(l);
                ligne(l);
            });
        },
        [](const std::exception& e) { return TexteException(e); }, journal, erreur);
    if (!ok) {
        message = erreur;
        return false;
    }
    const QDateTime quand = choisie.Horodate.VersDateHeure();
    message = Format(Traduire("Le dossier %s est restauré de sa sauvegarde du %s à %s."),
                     {dossier.Code, quand.toString(QStringLiteral("dd/MM/yyyy")), quand.toString(QStringLiteral("HH:mm"))});
    // An empty path means no old file to name, so the sentence about it is left out.
    if (!cote->isEmpty())
        message += u' ' + Format(Traduire("L'ancien fichier est gardé sous %s."), {QFileInfo(*cote).fileName()});
    return true;
}

} // namespace zov
