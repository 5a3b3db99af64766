// TKVPrinter ("Drucker" on the definitions form): free-form pages drawn by 4GL code.
// Drawing is recorded, not done: every command goes as one record into a temporary command
// file (PrinterCommands.h), and only "print" and "preview" replay the file onto pages, which
// go to a printer queue or the preview (PreviewForm.h). Not here: the report engine.
#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "print/PrintPages.h"
#include "vcl/Classes.h"
#include "vcl/Graphics.h"
#include "vcl/Strings.h"

namespace kv {

class TKVPrinter : public vcl::TComponent {
public:
  KV_CLASS(TKVPrinter)
  explicit TKVPrinter(vcl::TComponent* owner);
  ~TKVPrinter() override;

  // "draw", "print", "preview", "empty" (German "Zeichne", "Drucken", "Vorschau", "Leer");
  // any other text is only kept. Kept translated and lower-cased.
  const std::string& State() const { return m_state; }
  void SetState(const std::string& v);
  const std::string& DrawOrder() const { return m_drawOrder; }
  void SetDrawOrder(const std::string& v);
  // "loadfromfile", "savetofile", "displayprintdialog"; else "unbekannter Befehl".
  const std::string& Order() const { return m_order; }
  void SetOrder(const std::string& v);

  const std::string& Font() const { return m_font; }
  void SetFont(const std::string& v);
  const std::string& FontStyle() const { return m_fontStyle; }
  void SetFontStyle(const std::string& v);
  const std::string& FontColor() const { return m_fontColor; }
  void SetFontColor(const std::string& v);
  const std::string& FontAlign() const { return m_fontAlign; }
  void SetFontAlign(const std::string& v);
  int FontSize() const { return m_fontSize; }
  void SetFontSize(int v);
  int FontRotation() const { return m_fontRotation; }
  void SetFontRotation(int v);
  int LineStyle() const { return m_lineStyle; }
  void SetLineStyle(int v);
  int LineWidth() const { return m_lineWidth; }
  void SetLineWidth(int v);
  vcl::TColor LineColor() const { return m_lineColor; }
  void SetLineColor(vcl::TColor v);
  vcl::TColor BrushColor() const { return m_brushColor; }
  void SetBrushColor(vcl::TColor v);

  // The selected queue's name; "" for the default printer.
  std::string Device() const;
  // The last queue of the list whose lower-cased name begins the lower-cased text.
  void SetDevice(const std::string& v);
  const std::string& Orientation() const { return m_orientation; }
  void SetOrientation(const std::string& v);
  // The current job's page less the margins, in millimetres; 0 without a job.
  double Width() const;
  void SetWidth(double) {}
  double Height() const;
  void SetHeight(double) {}
  double ScaleX() const { return m_scaleX; }
  void SetScaleX(double v) { m_scaleX = v; }
  double ScaleY() const { return m_scaleY; }
  void SetScaleY(double v) { m_scaleY = v; }
  double MarginLeft() const { return m_marginLeft; }
  void SetMarginLeft(double v) { m_marginLeft = v; }
  double MarginRight() const { return m_marginRight; }
  void SetMarginRight(double v) { m_marginRight = v; }
  double MarginTop() const { return m_marginTop; }
  void SetMarginTop(double v) { m_marginTop = v; }
  double MarginBottom() const { return m_marginBottom; }
  void SetMarginBottom(double v) { m_marginBottom = v; }
  bool PrintOK() const { return m_printOK; }
  void SetPrintOK(bool v) { m_printOK = v; }
  // The paper bins; the streamed strings stay while the queue's bins cannot be listed.
  vcl::TStrings* Bins() const;
  [[noreturn]] void SetBins(vcl::TStrings* v);
  const std::string& Bin() const { return m_bin; }
  void SetBin(const std::string& v);

  // The pages of the recorded commands as they would print now (tests, the preview).
  print::PrintDocument ReplayedPages();
  // The page file of the current file job ("" without one): a PDF in the run's directory.
  const std::string& PageFile() const { return m_job ? m_job->pageFile : kNoFile; }

private:
  struct Job {
    bool fileJob = false;
    std::string pageFile;
    print::PageSetup setup;
  };
  static const std::string kNoFile;

  void Record(const std::string& command);
  void KeepAndRecord(std::string& kept, const std::string& word, const std::string& text);
  std::string CommandBytes();
  void OpenCommandFile();
  void CloseCommandFile();
  std::unique_ptr<Job> NewJob(bool fileJob) const;
  void FreeJob();
  void Draw();
  void Print();
  void Preview();
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName);
  void DisplayPrintDialog();
  std::string SelectedPrinterName() const;

  std::string m_state, m_drawOrder, m_order;
  std::string m_font, m_fontStyle, m_fontColor, m_fontAlign;
  int m_fontSize = 0, m_fontRotation = 0, m_lineStyle = 0, m_lineWidth = 0;
  vcl::TColor m_lineColor = vcl::clBlack, m_brushColor = vcl::clBlack;
  int m_printer = -1;  // index into the queue list; -1 the default printer
  std::string m_orientation;
  double m_scaleX = 1.0, m_scaleY = 1.0;
  double m_marginLeft = 0, m_marginRight = 0, m_marginTop = 0, m_marginBottom = 0;
  bool m_printOK = false;
  std::unique_ptr<vcl::TStringList> m_bins;
  std::string m_bin;
  std::string m_commandFile;
  std::ofstream m_commands;
  std::unique_ptr<Job> m_job;
};

}  // namespace kv
