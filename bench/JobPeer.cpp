// The job server of the job benchmark, in a process of its own: a TJobServer named BENCH on
// the network directory given, polling every <interval> ms, that ends each job at once with
// the result line OK=1. Runs until it is terminated.
#include "data/DataFile.h"
#include "db/EngineConfig.h"
#include "db/Session.h"
#include "host/JobServer.h"
#include "vcl/Forms.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "bench_job_peer <private dir> <network dir> <interval ms>\n";
    return 2;
  }
  vcl::Application().Initialize();
  db::EngineConfig config;
  config.privateDir = argv[1];
  auto session = std::make_unique<db::Session>(config);
  session->SetNetFileDir(argv[2]);
  kv::SetEngineSession(session.get());
  auto server = std::make_unique<kv::TJobServer>(nullptr);
  server->SetName("Server");
  server->SetJobName("BENCH");
  server->SetInterval(std::atoi(argv[3]));
  server->m_onJob = vcl::TNotifyEvent([&](vcl::TObject*) {
    server->Params()->SetText("OK=1\r\n");
    server->SetOrder("endjob");
  });
  server->SetAcceptJobs(true);
  server->Loaded();
  std::cout << "bereit" << std::endl;
  for (;;) vcl::Application().HandleMessage();
}
