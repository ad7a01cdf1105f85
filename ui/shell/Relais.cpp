#include "ui/shell/Relais.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "platform/rtl/Exception.h"
#include "ui/foundation/Dialogues.h"

#include <QApplication>
#include <QVBoxLayout>

namespace zov {

QString TxVueHistorique::CleFenetre(const QString& table, int64_t id)
{
    return QStringLiteral("HISTORIQUE#") + table.trimmed().toUpper() + u'#' + QString::number(id);
}

TxVueHistorique::TxVueHistorique(QWidget* proprietaire, const QString& table, int64_t id, const QString& libelle)
    : TxVue(proprietaire), FTable(table.trimmed().toUpper()), FId(id)
{
    SetCle(CleFenetre(table, id));
    SetTitre(libelle.isEmpty() ? Traduire("Historique") : Format(Traduire("Historique de %s"), {libelle}));
    auto* d = new QVBoxLayout(this);
    FMessage = new TZov_Etiquette(this);
    FMessage->SetMultiligne(true);
    FMessage->SetTexte(Format(Traduire("L'historique des modifications de %s (%s n° %s) sera affiché ici."),
                              {libelle.isEmpty() ? FTable : libelle, FTable, QString::number(id)}));
    d->addWidget(FMessage);
    d->addStretch();
}

TxVueHistorique* TxVueHistorique::CreerPour(QWidget* proprietaire, const QString& table, int64_t id, const QString& libelle)
{
    return new TxVueHistorique(proprietaire, table, id, libelle);
}

void VerifierAnneeSuivante(DateHeure) {}

void AppliquerImprimanteEnregistree() {}


void SignalerException(QWidget*, const std::exception& e) { AfficherErreur(MessageDe(e)); }

void DemanderAuSupport(QWidget*, const TxSurAnnexeIncident&)
{
    Informer(Traduire("Pour toute question, écrivez au support en joignant les informations techniques de la fenêtre « A propos »."));
}

void VerifierVersionEnLigne(const TxSurVersion& sur)
{
    if (SurVerifierVersion)
        SurVerifierVersion(sur);
    else
        TxMiseAJour::VerifierEnLigne(sur, false);
}

void Sonner()
{
    if (SurSonnerie)
        SurSonnerie();
    else
        QApplication::beep();
}

} // namespace zov
