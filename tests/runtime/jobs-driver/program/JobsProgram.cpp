// The module of the jobs test program "jobs": a job client of JOBS1 on its form; "Server"
// loads the form model with the job server jobs1 (polling), "Web" the one with the job
// server web1 (web mode), so that two runs on one network directory are a server program and
// a client program. "Auftrag" hands the job KUNDE=jb_kunde over; a server's Job handler notes
// the customer in jb_auftrag, counts jb_jobs and, unless jb_halten, ends the job with
// ERGEBNIS=gedruckt <kunde>; the client's JobEnd handler reads ERGEBNIS into jb_ergebnis and
// counts jb_fertig, JobDenied counts jb_abgelehnt; jb_takte counts the ticks of a 5 ms timer.
#include <string>

#include "kvjet/jobs.h"
#include "sdk/Globals.h"

using namespace kvmod;

namespace {

const CharVar jb_kunde{"jb_kunde"};
const CharVar jb_auftrag{"jb_auftrag"};
const CharVar jb_ergebnis{"jb_ergebnis"};
const IntVar jb_jobs{"jb_jobs"};
const IntVar jb_fertig{"jb_fertig"};
const IntVar jb_abgelehnt{"jb_abgelehnt"};
const BoolVar jb_halten{"jb_halten"};
const IntVar jb_takte{"jb_takte"};

std::string TextOf(const char* text) { return text ? text : ""; }

}  // namespace

KV_START(jobs_main) {
  jobs_main.Order("show");
  while (!v_ende) HandleMessages();
  return 0;
}

KV_ON(jobs_main, b_auftrag, Klick) {
  jobs_main.client.SetProperty("Params", "");
  jobs_main.client.SetProperty("ParamName", "KUNDE");
  jobs_main.client.SetProperty("Param", TextOf(jb_kunde).c_str());
  jobs_main.client.Order("StarteJob");
  return 0;
}

// A server's job, on either form.
static int TakeJob(const Component& server) {
  server.SetProperty("ParamName", "KUNDE");
  const std::string kunde = TextOf(server.Property("Param"));
  jb_auftrag = kunde.c_str();
  jb_jobs = jb_jobs + 1;
  if (jb_halten) return 0;
  server.SetProperty("ParamName", "ERGEBNIS");
  server.SetProperty("Param", ("gedruckt " + kunde).c_str());
  server.Order("BeendeJob");
  return 0;
}

KV_ON(jobs_main, b_server, Klick) {
  System.Order("Lade jobs_server");
  jb_takte = 0;
  jobs_main.takt.SetProperty("Enabled", "True");
  return 0;
}

// Counts the ticks of a 5 ms timer since the last "Server": a script waits for a few of them
// to know that what a loaded form does when the loop turns has been done.
KV_ON(jobs_main, takt, Takt) {
  jb_takte = jb_takte + 1;
  return 0;
}

KV_ON(jobs_main, b_web, Klick) {
  System.Order("Lade jobs_web");
  return 0;
}

KV_ON(jobs_server, server, Job) { return TakeJob(jobs_server.server); }
KV_ON(jobs_web, web, Job) { return TakeJob(jobs_web.web); }

KV_ON(jobs_main, client, JobEnde) {
  jobs_main.client.SetProperty("ParamName", "ERGEBNIS");
  jb_ergebnis = TextOf(jobs_main.client.Property("Param")).c_str();
  jb_fertig = jb_fertig + 1;
  return 0;
}

KV_ON(jobs_main, client, JobAblehnung) {
  jb_abgelehnt = jb_abgelehnt + 1;
  return 0;
}

KV_ON(jobs_main, b_ende, Klick) {
  v_ende = true;
  return 0;
}
